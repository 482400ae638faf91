#include "CGalleryDlg.h"

#include "GalleryResources.h"
#include "GalleryTemplates.h"
#include "toolkit/BitmapToRegion.h"
#include "toolkit/KivoMessages.h"

using namespace platform;

namespace {

// Places on the tabbed 420 x 300 background: title band down to y 40,
// content panel from (12, 52) to (408, 254), buttons 72 x 26 at y 264.
constexpr POINT kShootPos{94, 264};
constexpr POINT kAlbumPos{174, 264};
constexpr POINT kQuitPos{254, 264};
constexpr POINT kMinimizePos{368, 16};
constexpr POINT kClosePos{390, 16};
constexpr POINT kIconPos{24, 64};
constexpr RECT kPositionRect{68, 64, 372, 96};
constexpr RECT kHScrollRect{24, 218, 372, 234};
constexpr RECT kVScrollRect{384, 64, 400, 234};

constexpr int kScrollMax = 100;
constexpr int kScrollPage = 10;

// The popup opens this far right of the main window's right edge.
constexpr int kPopupGap = 16;
constexpr int kPopupDrop = 60;

}  // namespace

CGalleryDlg::CGalleryDlg(const ResourcePack* skin) : CSkinDialog(kGalleryTemplate), m_pSkin(skin) {}

CGalleryDlg::~CGalleryDlg() {
    m_pPhotoInfo.reset();
    DestroyWindow();
}

std::string CGalleryDlg::PositionText(int horizontal, int vertical) {
    return "가로 " + std::to_string(horizontal) + " · 세로 " + std::to_string(vertical);
}

bool CGalleryDlg::OnInitDialog() {
    SetSkin(m_pSkin ? m_pSkin->LoadBitmap(IDB_GALLERY_BACK) : nullptr, SkinShape::CaptionedBitmapSize);

    m_shootLooks.Load(m_pSkin, IDB_SHOOT);
    m_albumLooks.Load(m_pSkin, IDB_ALBUM);
    m_quitLooks.Load(m_pSkin, IDB_QUIT);
    m_closeLooks.Load(m_pSkin, IDB_CLOSE);
    m_minimizeLooks.Load(m_pSkin, IDB_MINIMIZE);
    m_shootLooks.BindButton(m_shoot, *this, IDC_SHOOT, kShootPos, "촬영");
    m_albumLooks.BindButton(m_album, *this, IDC_ALBUM, kAlbumPos, "앨범");
    m_quitLooks.BindButton(m_quit, *this, IDC_QUIT, kQuitPos, "종료");
    m_closeLooks.BindButton(m_close, *this, IDC_CLOSE, kClosePos, "닫기");
    m_minimizeLooks.BindButton(m_minimize, *this, IDC_MINIMIZE, kMinimizePos, "최소화");

    m_pIcon = m_pSkin ? m_pSkin->LoadBitmap(IDB_ICON_LARGE) : nullptr;
    if (m_icon.SubclassDlgItem(IDC_ICON, this)) {
        m_icon.SetBitmap(m_pIcon.get());
        const RECT size = m_icon.GetClientRect();
        m_icon.MoveWindow(kIconPos.x, kIconPos.y, size.Width(), size.Height());
        // The tile's magenta corners are cut away like a window's.
        m_icon.SetWindowRgn(BitmapToRegion(m_pIcon.get(), kSkinKeyColor, kSkinKeyTolerance));
    }

    InitScrollBar(m_hScroll, IDC_HSCROLL, kHScrollRect);
    InitScrollBar(m_vScroll, IDC_VSCROLL, kVScrollRect);
    if (m_position.SubclassDlgItem(IDC_POSITION, this)) {
        m_position.MoveWindow(kPositionRect);
        m_position.SetTextColor(kPanelTextColor);
    }
    ShowPositions();
    return true;
}

void CGalleryDlg::InitScrollBar(CSkinScrollBar& bar, int id, const RECT& rect) {
    if (!bar.SubclassDlgItem(id, this)) return;
    bar.m_nPageStep = kScrollPage;
    bar.SetScrollRange(0, kScrollMax);
    bar.SetScrollPos(0);
    bar.MoveWindow(rect);
}

void CGalleryDlg::OpenPhotoInfo() {
    if (!GetSafeHwnd()) return;
    if (CPhotoInfoDlg* open = PhotoInfo()) {
        open->BringToFront();
        return;
    }
    m_pPhotoInfo = std::make_unique<CPhotoInfoDlg>(m_pSkin, this);
    if (!m_pPhotoInfo->Create(this)) {
        m_pPhotoInfo.reset();
        return;
    }
    const RECT main = GetWindowRect();
    m_pPhotoInfo->SetWindowPos(main.right + kPopupGap, main.top + kPopupDrop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

CPhotoInfoDlg* CGalleryDlg::PhotoInfo() const {
    return m_pPhotoInfo && m_pPhotoInfo->GetSafeHwnd() ? m_pPhotoInfo.get() : nullptr;
}

void CGalleryDlg::OnStaticLButtonUp(int id) {
    switch (id) {
    case IDC_SHOOT: OpenPhotoInfo(); break;
    case IDC_ALBUM:
        m_bShootEnabled = !m_bShootEnabled;
        m_shoot.Enable(m_bShootEnabled);
        break;
    case IDC_QUIT:
    case IDC_CLOSE: EndDialog(IDOK); break;
    case IDC_MINIMIZE: ShowWindow(SW_MINIMIZE); break;
    default: break;
    }
}

void CGalleryDlg::ShowPositions() {
    m_position.SetWindowText(PositionText(m_hScroll.GetScrollPos(), m_vScroll.GetScrollPos()));
}

LRESULT CGalleryDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_STATIC_LBUTTONUP: OnStaticLButtonUp(static_cast<int>(wParam)); return 0;
    case WM_SKIN_HSCROLL:
    case WM_SKIN_VSCROLL: ShowPositions(); return 0;
    default: return CSkinDialog::WindowProc(message, wParam, lParam);
    }
}
