#pragma once
// The progress messages the encoder sends to the window given by
// CAvi2Mpg::SetHWnd. The encoder sits below the toolkit, so the numbers are
// its own; the converter checks them against the toolkit's message table.
#include "platform/core/Messages.h"

namespace encoder {

inline constexpr platform::UINT WM_ENCODE_TOTAL = platform::WM_USER + 1004;     // 2028: wParam = total count
inline constexpr platform::UINT WM_ENCODE_PROGRESS = platform::WM_USER + 1005;  // 2029: wParam = current count

}  // namespace encoder
