/*
 * Chooses a dialog class by number, runs it modally on the caller's picture and returns a copy of
 * its result. Cancelling, an unknown kind and a failed copy all come back as nullopt, so the
 * caller cannot tell them apart.
 */
#include "editor/pictureeditor/RunEffectDialog.h"

#include <memory>

#include "effects/CPhotoEffect2Dlg.h"
#include "effects/CPhotoEffect3Dlg.h"
#include "effects/CPhotoEffectDlg.h"
#include "platform/core/Messages.h"

namespace editor {
namespace {

std::unique_ptr<CEffectBaseDlg> MakeDialog(int kind) {
    switch (kind) {
    case 1: return std::make_unique<CPhotoEffectDlg>();
    case 2: return std::make_unique<CPhotoEffect2Dlg>();
    case 3: return std::make_unique<CPhotoEffect3Dlg>();
    // Kind 0, which the GrayScale and Toggle rows carry, ends here too.
    default: return nullptr;
    }
}

}  // namespace

std::optional<imaging::LBitmap> RunEffectDialog(int kind, int code, imaging::LBitmap& picture) {
    std::unique_ptr<CEffectBaseDlg> dialog = MakeDialog(kind);
    if (!dialog) return std::nullopt;
    dialog->m_nEffectType = code;
    dialog->CopyBitmap(&picture);
    if (dialog->DoModal() != platform::IDOK) return std::nullopt;
    // A copy, taken before the dialog (and the worker that may still be
    // reading picture) is destroyed.
    imaging::LBitmap result;
    if (result.Copy(dialog->GetBitmap()) != imaging::kSuccess) return std::nullopt;
    // Ends the dialog before the return value is built, so the caller gets its picture back with
    // no reader left.
    dialog.reset();
    return result;
}

}  // namespace editor
