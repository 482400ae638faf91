#pragma once
// The picture editor's buttons as data: the four commands and the thirteen
// effects with their looks, places and what each effect does.
#include <array>

#include "editor/pagehost/SkinButtonSetup.h"

namespace editor {

enum class EffectKind {
    GrayScale,  // to 8-bit grey at once; its look stays applied
    Toggle,     // Invert, Flip or Reverse at once; a second click takes it off
    Dialog,     // an effect dialog of PicFx; each application counts
};

struct EffectRow {
    SkinButtonRow button;  // its hover look is the applied look
    EffectKind kind;
    int dialogKind;  // Dialog: 1 CPhotoEffectDlg, 2 CPhotoEffect2Dlg, 3 CPhotoEffect3Dlg
    int code;        // Dialog: the dialog's selector
};

inline constexpr int kEffectCount = 13;
inline constexpr int kCommandCount = 4;

// Open, save, save as and undo, in that order.
const std::array<SkinButtonRow, kCommandCount>& CommandRows();
// GrayScale first: the other effect buttons take its size.
const std::array<EffectRow, kEffectCount>& EffectRows();
// The row index of the effect button id; -1 for any other id.
int EffectIndexOf(int id);
// Whether the effect is accepted on a grey picture (Invert, Flip, Reverse).
bool AcceptedOnGray(int id);

}  // namespace editor
