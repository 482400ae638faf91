#pragma once
// Dialog template 131, the picture editor page: the folder tree, the path
// label, the four command buttons and the thirteen effect buttons (all
// placed in pixels at initialisation).
#include "platform/core/DialogTemplate.h"

namespace editor {

inline constexpr int IDC_EDIT_TREE = 1025;
inline constexpr int IDC_EDIT_PATH = 1069;

// Commands.
inline constexpr int IDC_EDIT_OPEN = 1029;
inline constexpr int IDC_EDIT_SAVE = 1033;
inline constexpr int IDC_EDIT_SAVE_AS = 1034;
inline constexpr int IDC_EDIT_UNDO = 1035;

// Effects.
inline constexpr int IDC_EFFECT_GRAYSCALE = 1037;
inline constexpr int IDC_EFFECT_NOISE = 1038;
inline constexpr int IDC_EFFECT_BRIGHTNESS = 1039;
inline constexpr int IDC_EFFECT_SHARPEN = 1040;
inline constexpr int IDC_EFFECT_CONTRAST = 1041;
inline constexpr int IDC_EFFECT_AVERAGE = 1042;
inline constexpr int IDC_EFFECT_INVERT = 1043;
inline constexpr int IDC_EFFECT_FLIP = 1044;
inline constexpr int IDC_EFFECT_HUE = 1045;
inline constexpr int IDC_EFFECT_REVERSE = 1046;
inline constexpr int IDC_EFFECT_MOSAIC = 1047;
inline constexpr int IDC_EFFECT_ROTATE = 1048;
inline constexpr int IDC_EFFECT_EMBOSS = 1049;

const platform::DialogTemplate& PictureEditorTemplate();

}  // namespace editor
