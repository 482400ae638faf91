/*
 * Sets up a skinned modal dialog and turns clicks on its two picture buttons into dialog results.
 * OnInitDialog applies the background, binds the buttons and then centres the window; WindowProc
 * later gets each click as WM_STATIC_LBUTTONUP with the control id in wParam.
 */
#include "viewer/app/CAboutDlg.h"

#include "platform/core/SystemMetrics.h"
#include "resources/skins/KvResIds.h"
#include "toolkit/KivoMessages.h"
#include "viewer/app/ViewerIds.h"
#include "viewer/app/ViewerTemplates.h"

using namespace platform;
namespace ids = kivo::skin::kvres;

namespace {
constexpr POINT kOkPos{158, 130};
constexpr POINT kClosePos{340, 0};
}  // namespace

CAboutDlg::CAboutDlg(const ResourcePack* skin, Window* parent) : CSkinDialog(kAboutTemplate, parent), m_pSkin(skin) {}

CAboutDlg::~CAboutDlg() { DestroyWindow(); }

bool CAboutDlg::OnInitDialog() {
    SetSkin(m_pSkin ? m_pSkin->LoadBitmap(ids::IDB_VIEWER_ABOUT_BACKGROUND) : nullptr, SkinShape::Plain);
    m_okLooks.Load(m_pSkin, ids::IDB_ABOUT_OK_NORMAL, ids::IDB_ABOUT_OK_HOVER, ids::IDB_ABOUT_OK_PRESSED, 0);
    m_closeLooks.Load(m_pSkin, ids::IDB_CLOSE_NORMAL, ids::IDB_CLOSE_HOVER, ids::IDB_CLOSE_PRESSED, 0);
    m_okLooks.BindButton(m_ok, *this, viewer::IDC_ABOUT_OK, kOkPos, "");
    m_closeLooks.BindButton(m_close, *this, viewer::IDC_CLOSE, kClosePos, "닫기");
    // The screen's left and top are added so that an origin other than 0 also works: a box 400
    // wide on a screen 1000 wide starting at 0 gets left 300.
    const RECT screen = GetScreenRect();
    const RECT own = GetWindowRect();
    SetWindowPos(screen.left + (screen.Width() - own.Width()) / 2, screen.top + (screen.Height() - own.Height()) / 2, 0,
                 0, SWP_NOSIZE | SWP_NOZORDER);
    return true;
}

LRESULT CAboutDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Other control ids close nothing, but the message still counts as handled.
    if (message == WM_STATIC_LBUTTONUP) {
        const int id = static_cast<int>(wParam);
        if (id == viewer::IDC_ABOUT_OK) EndDialog(IDOK);
        else if (id == viewer::IDC_CLOSE) EndDialog(IDCANCEL);
        return 0;
    }
    return CSkinDialog::WindowProc(message, wParam, lParam);
}
