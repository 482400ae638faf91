/*
 * Switches body dragging off at construction, destroys the window with the object and uses the
 * background as a plain-shaped skin.
 */
#include "editor/pagehost/CPageDlg.h"

CPageDlg::CPageDlg(const platform::DialogTemplate& dialogTemplate) : CSkinDialog(dialogTemplate) {
    SetDragByBody(false);
}

CPageDlg::~CPageDlg() { DestroyWindow(); }

bool CPageDlg::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    return true;
}

void CPageDlg::SetPageBackground(platform::BitmapPtr background) {
    SetSkin(std::move(background), SkinShape::Plain);
}
