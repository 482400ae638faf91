#pragma once
// Messages of the sharing program's hidden window. 2024 and 2026 mean other
// things in other programs' windows; here they are read as below.
#include "platform/core/Messages.h"
#include "toolkit/KivoCaptions.h"

namespace share {

inline constexpr platform::UINT WM_SHARE_LOG = platform::WM_USER + 1000;            // 2024: lParam = const char* line
inline constexpr platform::UINT WM_SHARE_BOOK_POLL = platform::WM_USER + 1001;      // 2025: ask every server for its book
inline constexpr platform::UINT WM_SHARE_BOOK_WANTED = platform::WM_USER + 1002;    // 2026: lParam = server connection id
inline constexpr platform::UINT WM_SHARE_RELEASE = platform::WM_USER + 1003;        // 2027: free closed connections
inline constexpr int IDC_CONNECT = 1001;                                             // the CONNECT button

using ::kShareCaption;

static_assert(WM_SHARE_LOG == 2024 && WM_SHARE_BOOK_POLL == 2025 && WM_SHARE_BOOK_WANTED == 2026);

}  // namespace share
