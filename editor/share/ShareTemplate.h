#pragma once
// Dialog template 137, the share page: the two skin buttons, the accept and
// refuse radio buttons, the address and file lists, the progress bar and
// the two labels (placed in pixels at initialisation).
#include "platform/core/DialogTemplate.h"

namespace editor {

inline constexpr int IDC_SHARE_ADD = 1039;
inline constexpr int IDC_SHARE_FETCH = 1021;
inline constexpr int IDC_SHARE_ACCEPT = 1050;
inline constexpr int IDC_SHARE_REFUSE = 1051;
inline constexpr int IDC_SHARE_PEERS = 1066;
inline constexpr int IDC_SHARE_FILES = 1067;
inline constexpr int IDC_SHARE_PROGRESS = 1068;
inline constexpr int IDC_SHARE_FILE_NAME = 1069;
inline constexpr int IDC_SHARE_PROGRESS_TEXT = 1071;

const platform::DialogTemplate& ShareTemplate();

}  // namespace editor
