#include "CPhotoInfoDlg.h"

#include "GalleryResources.h"
#include "GalleryTemplates.h"
#include "toolkit/KivoMessages.h"

using namespace platform;

namespace {

// Places on the notched 260 x 160 background: title band down to y 30, the
// top right corner cut 16 px along each edge, content panel from (12, 42).
constexpr POINT kClosePos{226, 6};
constexpr RECT kTextRect{24, 50, 236, 110};
constexpr const char* kText = "촬영 버튼으로 여는 작은 창입니다.\n몸체를 끌어 옮길 수 있습니다.";

}  // namespace

CPhotoInfoDlg::CPhotoInfoDlg(const ResourcePack* skin, Window* parent)
    : CSkinDialog(kPhotoInfoTemplate, parent), m_pSkin(skin) {}

CPhotoInfoDlg::~CPhotoInfoDlg() { DestroyWindow(); }

bool CPhotoInfoDlg::OnInitDialog() {
    SetSkin(m_pSkin ? m_pSkin->LoadBitmap(IDB_INFO_BACK) : nullptr, SkinShape::Plain);
    m_closeLooks.Load(m_pSkin, IDB_CLOSE);
    m_closeLooks.BindButton(m_close, *this, IDC_INFO_CLOSE, kClosePos, "닫기");
    if (m_text.SubclassDlgItem(IDC_INFO_TEXT, this)) {
        m_text.MoveWindow(kTextRect);
        m_text.SetWindowText(kText);
        m_text.SetTextColor(kPanelTextColor);
    }
    return true;
}

void CPhotoInfoDlg::OnStaticLButtonUp(int id) {
    if (id == IDC_INFO_CLOSE) EndDialog(IDCANCEL);
}

LRESULT CPhotoInfoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_STATIC_LBUTTONUP) {
        OnStaticLButtonUp(static_cast<int>(wParam));
        return 0;
    }
    return CSkinDialog::WindowProc(message, wParam, lParam);
}
