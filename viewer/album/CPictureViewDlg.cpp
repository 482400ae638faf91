#include "CPictureViewDlg.h"

#include <QPainter>

#include "AlbumTemplates.h"
#include "imaging/ErrorCodes.h"
#include "platform/dialogs/Dialogs.h"
#include "resources/skins/KvResIds.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoMessages.h"
#include "toolkit/FailureLog.h"
#include "viewer/common/EditorNotice.h"

using namespace platform;
using namespace kivo::skin::kvres;

namespace {

constexpr RECT kStartViewRect{24, 40, 24 + 320, 40 + 240};
constexpr POINT kStartSavePos{138, 290};
constexpr POINT kStartClosePos{193, 290};
constexpr RECT kMarkRect{0, 0, 10, 10};

// The picture sits at (10, 40); the window is this much larger than it.
constexpr POINT kPictureAt{10, 40};
constexpr int kExtraWidth = 25;
constexpr int kExtraHeight = 80;
constexpr int kDropBelowMain = 20;
constexpr int kButtonGap = 10;
constexpr int kButtonsBelowPicture = 50;

constexpr std::size_t kMaxFileText = 260;
constexpr int kBitmapFilter = 2;
constexpr const char* kSaveFilter = "JPEG Files (*.jpg)|*.jpg|Bitmap File (*.bmp)|*.bmp||";
constexpr int kSaveBits = 24;
constexpr int kSaveQuality = 30;

}  // namespace

CPictureViewDlg::CPictureViewDlg(const ResourcePack* skin, Window* parent)
    : Dialog(kPictureViewTemplate, parent), m_pSkin(skin), m_strFolder(GetPicturesFolder() + "/") {}

CPictureViewDlg::~CPictureViewDlg() { DestroyWindow(); }

bool CPictureViewDlg::OnInitDialog() {
    m_view.CreateWnd(this, 0, 0x10000012, kStartViewRect.left, kStartViewRect.top, kStartViewRect.Width(),
                     kStartViewRect.Height());
    if (m_pSkin) {
        m_pBackground = m_pSkin->LoadBitmap(IDB_VIEWER_PICTURE_BACKGROUND);
        m_pMark = m_pSkin->LoadBitmap(IDB_VIEWER_PICTURE_MARK);
    }
    m_saveLooks.Load(m_pSkin, IDB_SAVE_NORMAL, IDB_SAVE_HOVER, IDB_SAVE_PRESSED, 0);
    m_closeLooks.Load(m_pSkin, IDB_CLOSE_BUTTON_NORMAL, IDB_CLOSE_BUTTON_HOVER, IDB_CLOSE_BUTTON_PRESSED, 0);
    m_saveLooks.BindButton(m_save, *this, IDC_PICTURE_SAVE, kStartSavePos, "저장");
    m_closeLooks.BindButton(m_close, *this, IDC_PICTURE_CLOSE, kStartClosePos, "닫기");
    if (m_mark.SubclassDlgItem(IDC_PICTURE_MARK, this)) {
        m_mark.MoveWindow(kMarkRect);
        m_mark.SetBitmap(m_pMark.get());
    }
    return true;
}

void CPictureViewDlg::ShowPicture(const imaging::LBitmapBase& picture, const std::string& name,
                                  const RECT& mainWindow) {
    if (!GetSafeHwnd() || !picture.IsAllocated()) return;
    const int w = picture.GetWidth();
    const int h = picture.GetHeight();
    const int width = w + kExtraWidth;
    SetWindowPos(mainWindow.left - width, mainWindow.top + kDropBelowMain, width, h + kExtraHeight, 0);
    m_strPictureName = name;

    m_view.Move(RECT{kPictureAt.x, kPictureAt.y, kPictureAt.x + w, kPictureAt.y + h}, true);
    m_view.Copy(picture);
    m_view.SetZoomMode(imaging::kZoomOwnSize, true);
    m_rcBlackFrame = RECT{kPictureAt.x - 1, kPictureAt.y - 1, kPictureAt.x + w + 1, kPictureAt.y + h + 1};
    if (Window* frame = GetDlgItem(IDC_PICTURE_FRAME)) frame->MoveWindow(m_rcBlackFrame);

    const int middle = GetWindowRect().Width() / 2;
    if (m_save.GetSafeHwnd()) {
        const RECT save = m_save.GetWindowRect();
        m_save.MoveWindow(middle - save.Width() - kButtonGap, h + kButtonsBelowPicture, save.Width(), save.Height());
    }
    if (m_close.GetSafeHwnd()) {
        const RECT close = m_close.GetWindowRect();
        m_close.MoveWindow(middle + kButtonGap, h + kButtonsBelowPicture, close.Width(), close.Height());
    }
    ShowWindow(SW_SHOW);
    BringToFront();
    Invalidate();
}

std::string CPictureViewDlg::SavePath(const std::string& path, int filterIndex) {
    const char* extension = filterIndex == kBitmapFilter ? ".bmp" : ".jpg";
    return path.find(extension) == std::string::npos ? path + extension : path;
}

int CPictureViewDlg::SaveFormat(int filterIndex) {
    return filterIndex == kBitmapFilter ? imaging::kFileBmp : imaging::kFileJpeg;
}

void CPictureViewDlg::Save() {
    FileDialogRequest request;
    request.open = false;
    request.fileName = (m_strFolder + m_strPictureName).substr(0, kMaxFileText);
    request.filter = kSaveFilter;
    request.initialDir = m_strFolder;
    request.title = "Save Picture Image";
    request.flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN;
    request.owner = GetSafeHwnd();
    const FileDialogResult answer = ShowFileDialog(request);
    if (answer.ok && !answer.paths.empty()) {
        const std::string file = SavePath(answer.paths.front(), answer.filterIndex);
        toolkit::LogPictureFailure("saving " + file,
                                   m_view.Save(file, SaveFormat(answer.filterIndex), kSaveBits, kSaveQuality));
        ShowWindow(SW_HIDE);
    }
    // The editor re-reads its folders even after a cancel: cheap, and it
    // cannot tell what the dialog may have done to the folders.
    NotifyEditorFoldersChanged();
}

void CPictureViewDlg::OnStaticLButtonUp(int id) {
    switch (id) {
    case IDC_PICTURE_SAVE: Save(); break;
    case IDC_PICTURE_CLOSE: ShowWindow(SW_HIDE); break;
    default: break;
    }
}

void CPictureViewDlg::PaintBackground(DeviceContext& dc) {
    const RECT client = GetClientRect();
    dc.FillSolidRect(client, RGB(0, 0, 0));
    if (m_pBackground) {
        // Stretched across the width only: the picture decides the width,
        // the bitmap's own height stays.
        dc.Painter().drawImage(QRect(0, 0, client.Width(), m_pBackground->Height()), m_pBackground->Image());
    }
    if (m_rcBlackFrame.Width() > 0) dc.FillSolidRect(m_rcBlackFrame, RGB(0, 0, 0));
}

LRESULT CPictureViewDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_STATIC_LBUTTONUP: OnStaticLButtonUp(static_cast<int>(wParam)); return 0;
    case WM_ERASEBKGND:
        if (wParam) {
            PaintBackground(*reinterpret_cast<DeviceContext*>(wParam));
            return 1;
        }
        return Dialog::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDOWN:
        // A press on the body moves the window, as a press on a caption would.
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, lParam);
        return Dialog::WindowProc(message, wParam, lParam);
    default: return Dialog::WindowProc(message, wParam, lParam);
    }
}
