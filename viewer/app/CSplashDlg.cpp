/*
 * Sizes a skinned dialog to its picture, when there is one, and centres it on the screen, all
 * within OnInitDialog.
 */
#include "viewer/app/CSplashDlg.h"

#include "platform/core/SystemMetrics.h"
#include "resources/skins/KvResIds.h"
#include "viewer/app/ViewerTemplates.h"

using namespace platform;

CSplashDlg::CSplashDlg(const ResourcePack* skin) : CSkinDialog(kSplashTemplate), m_pSkin(skin) {}

CSplashDlg::~CSplashDlg() { DestroyWindow(); }

bool CSplashDlg::OnInitDialog() {
    SetDragByBody(false);
    BitmapPtr picture = m_pSkin ? m_pSkin->LoadBitmap(kivo::skin::kvres::IDB_VIEWER_SPLASH) : nullptr;
    if (picture) {
        // Width and height are read before std::move gives the picture away, and the window is
        // resized before GetWindowRect, so the centring below works with the picture's size.
        const int width = picture->Width();
        const int height = picture->Height();
        SetWindowPos(0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    }
    SetSkin(std::move(picture), SkinShape::Plain);
    const RECT screen = GetScreenRect();
    const RECT own = GetWindowRect();
    SetWindowPos(screen.left + (screen.Width() - own.Width()) / 2, screen.top + (screen.Height() - own.Height()) / 2, 0,
                 0, SWP_NOSIZE | SWP_NOZORDER);
    return true;
}
