/*
 * Runs a small prompt for one line of text. Initialisation dresses and places the controls that
 * the template only names, button releases reach WindowProc as WM_STATIC_LBUTTONUP, and OnOK
 * copies the edit's text into m_strAddress before the dialog ends. Enter and the add button thus
 * share one path, and the caller reads the result through Address() afterwards.
 */
#include "editor/dialogs/CAddressDlg.h"

#include "editor/dialogs/DialogTemplates.h"
#include "editor/pagehost/EditorIds.h"
#include "resources/skins/KvRes2Ids.h"
#include "toolkit/KivoMessages.h"

using namespace platform;
using namespace editor;
namespace ids = kivo::skin::kvres2;

namespace {

// Row i dresses m_buttons[i] and m_looks[i], so the table must have as many rows as those arrays
// have elements.
constexpr SkinButtonRow kButtonRows[] = {
    {IDC_ADDRESS_ADD, "추가", ids::IDB_ADDRESS_ADD_NORMAL, ids::IDB_ADDRESS_ADD_HOVER, ids::IDB_ADDRESS_ADD_PRESSED,
     {126, 77}},
    {IDC_ADDRESS_CANCEL, "취소", ids::IDB_ADDRESS_CANCEL_NORMAL, ids::IDB_ADDRESS_CANCEL_HOVER,
     ids::IDB_ADDRESS_CANCEL_PRESSED, {189, 77}},
    {IDC_ADDRESS_CLOSE, "취소", ids::IDB_CLOSE_NORMAL, ids::IDB_CLOSE_HOVER, ids::IDB_CLOSE_PRESSED, {340, 1}},
};
constexpr RECT kEditPlace{110, 39, 110 + 147, 39 + 22};

}  // namespace

CAddressDlg::CAddressDlg(const ResourcePack* skin, Window* parent)
    : CSkinDialog(kAddressTemplate, parent), m_pSkin(skin) {}

CAddressDlg::~CAddressDlg() { DestroyWindow(); }

bool CAddressDlg::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    SetSkin(m_pSkin ? m_pSkin->LoadBitmap(ids::IDB_ADDRESS_BACKGROUND) : nullptr, SkinShape::Plain);
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        SetUpSkinButton(m_buttons[i], m_looks[i], m_pSkin, *this, kButtonRows[i]);
    if (Window* edit = GetDlgItem(IDC_ADDRESS_EDIT)) {
        edit->MoveWindow(kEditPlace);
        if (edit->Widget()) edit->Widget()->setFocus();
    }
    return true;
}

void CAddressDlg::OnOK() {
    // The text is read before EndDialog, so Address() is already filled when the caller sees IDOK.
    if (const Window* edit = GetDlgItem(IDC_ADDRESS_EDIT)) m_strAddress = edit->GetWindowText();
    EndDialog(IDOK);
}

LRESULT CAddressDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_STATIC_LBUTTONUP) {
        // wParam is the id of the released button; an id not listed here does nothing, yet the
        // message still counts as handled.
        if (wParam == IDC_ADDRESS_ADD) OnOK();
        else if (wParam == IDC_ADDRESS_CANCEL || wParam == IDC_ADDRESS_CLOSE) OnCancel();
        return 0;
    }
    return CSkinDialog::WindowProc(message, wParam, lParam);
}
