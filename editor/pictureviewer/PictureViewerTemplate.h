#pragma once
// Dialog template 138, the picture viewer page: the folder tree, the path
// label and the grid's scroll bar (placed in pixels at initialisation).
#include "platform/core/DialogTemplate.h"

namespace editor {

inline constexpr int IDC_PICTURES_TREE = 1025;
inline constexpr int IDC_PICTURES_PATH = 1069;
inline constexpr int IDC_PICTURES_SCROLL = 1001;

const platform::DialogTemplate& PictureViewerTemplate();

}  // namespace editor
