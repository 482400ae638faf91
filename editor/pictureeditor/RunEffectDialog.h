#pragma once
// Runs one of PicFx's effect dialogs over the working picture, as the
// library's host protocol asks: made with no parent, selector set, picture
// handed over, run modally, result copied out, destroyed.
#include <optional>

#include "imaging/LBitmap.h"

namespace editor {

// kind: 1 CPhotoEffectDlg, 2 CPhotoEffect2Dlg, 3 CPhotoEffect3Dlg; code: its
// selector. picture is read (not changed) while the dialog runs. The changed
// picture when the user applied; nullopt when the dialog was cancelled or
// could not run. The dialog is gone when this returns, so its worker no
// longer reads picture and the caller may replace it.
std::optional<imaging::LBitmap> RunEffectDialog(int kind, int code, imaging::LBitmap& picture);

}  // namespace editor
