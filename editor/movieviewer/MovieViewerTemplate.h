#pragma once
// Dialog template 140, the movie viewer page: the folder tree, the path
// label, the video area, the position slider, the strip's bar and the four
// buttons (placeholders, placed in pixels at initialisation).
#include "platform/core/DialogTemplate.h"

namespace editor {

inline constexpr int IDC_MOVIES_STRIP_BAR = 1001;
inline constexpr int IDC_MOVIES_SLIDER = 1004;
inline constexpr int IDC_MOVIES_STOP = 1007;
inline constexpr int IDC_MOVIES_VIDEO = 1010;
inline constexpr int IDC_MOVIES_TREE = 1025;
inline constexpr int IDC_MOVIES_OPEN = 1029;
inline constexpr int IDC_MOVIES_PLAY = 1031;
inline constexpr int IDC_MOVIES_CAPTURE = 1033;
inline constexpr int IDC_MOVIES_PATH = 1069;

const platform::DialogTemplate& MovieViewerTemplate();

}  // namespace editor
