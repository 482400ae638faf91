/*
 * Shows one picture in a popup and writes it to a file the user names. The owner creates the
 * window once, then for each picture sets the base name and calls ShowFrame, which replaces what
 * m_view holds. OnSave later takes the picture from that view, so nothing else has to stay alive
 * between showing and saving. Closing only hides the window, which keeps the view and buttons
 * ready for the next picture.
 */
#include "editor/dialogs/CCaptureSaveDlg.h"

#include "editor/dialogs/DialogTemplates.h"
#include "editor/pagehost/EditorIds.h"
#include "imaging/ErrorCodes.h"
#include "imaging/view/ZoomLayout.h"
#include "platform/dialogs/Dialogs.h"
#include "resources/skins/KvRes2Ids.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoMessages.h"

using namespace platform;
using namespace editor;
namespace ids = kivo::skin::kvres2;

namespace {

constexpr SkinButtonRow kButtonRows[] = {
    {IDC_CAPTURE_SAVE, "저장", ids::IDB_SAVE_NORMAL, ids::IDB_SAVE_HOVER, ids::IDB_SAVE_PRESSED, {138, 290}},
    {IDC_CAPTURE_CLOSE, "닫기", ids::IDB_CLOSE_BUTTON_NORMAL, ids::IDB_CLOSE_BUTTON_HOVER,
     ids::IDB_CLOSE_BUTTON_PRESSED, {193, 290}},
};
constexpr RECT kViewPlace{24, 40, 24 + 320, 40 + 240};
// One pixel larger than the view on every side: the view spans 24 to 344 across, the frame 23 to
// 345.
constexpr RECT kFramePlace{23, 39, 23 + 322, 39 + 242};
constexpr int kViewId = 0;
constexpr DWORD kViewStyle = 0x10000012;  // visible
constexpr DWORD kSaveFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN;
// The dialog's filter index counts from 1, so 2 is the second pair in the filter string of OnSave,
// the bitmap one. Reordering that string means changing this number.
constexpr int kBitmapFilter = 2;
constexpr int kSaveBits = 24;
constexpr int kSaveQuality = 30;

}  // namespace

CCaptureSaveDlg::CCaptureSaveDlg(const ResourcePack* skin)
    : CSkinDialog(kCaptureSaveTemplate), m_pSkin(skin), m_strFolder(GetPicturesFolder() + "/") {}

CCaptureSaveDlg::~CCaptureSaveDlg() { DestroyWindow(); }

std::string CCaptureSaveDlg::WithExtension(const std::string& path, bool bitmapFilter) {
    const std::string extension = bitmapFilter ? ".bmp" : ".jpg";
    // The other format's extension does not count: a.bmp with the JPEG filter becomes a.bmp.jpg.
    return path.find(extension) == std::string::npos ? path + extension : path;
}

bool CCaptureSaveDlg::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    // The picture view is not in the dialog template, so it is made here by hand; the frame around
    // it is a template control and is only moved.
    m_view.CreateWnd(this, kViewId, kViewStyle, kViewPlace.left, kViewPlace.top, kViewPlace.Width(),
                     kViewPlace.Height());
    SetSkin(m_pSkin ? m_pSkin->LoadBitmap(ids::IDB_CAPTURE_BACKGROUND) : nullptr, SkinShape::Plain);
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        SetUpSkinButton(m_buttons[i], m_looks[i], m_pSkin, *this, kButtonRows[i]);
    if (Window* frame = GetDlgItem(IDC_CAPTURE_FRAME)) frame->MoveWindow(kFramePlace);
    // Not used: out of sight.
    if (Window* unused = GetDlgItem(IDC_CAPTURE_UNUSED)) unused->MoveWindow(-10, -1, 0, 0);
    return true;
}

void CCaptureSaveDlg::ShowFrame(const imaging::LBitmapBase& picture) {
    m_view.Copy(picture);
    m_view.SetZoomMode(imaging::kZoomFit, true);
}

LRESULT CCaptureSaveDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_STATIC_LBUTTONUP) {
        if (wParam == IDC_CAPTURE_SAVE) OnSave();
        else if (wParam == IDC_CAPTURE_CLOSE) ShowWindow(SW_HIDE);
        return 0;
    }
    return CSkinDialog::WindowProc(message, wParam, lParam);
}

void CCaptureSaveDlg::OnSave() {
    FileDialogRequest request;
    request.open = false;
    request.fileName = m_strFolder + m_strBaseName;
    request.filter = "JPEG Files|*.jpg|Bitmap File|*.bmp||";
    request.filterIndex = 1;
    request.initialDir = m_strFolder;
    request.flags = kSaveFlags;
    request.owner = GetSafeHwnd();
    request.title = "Save Picture Image";
    const FileDialogResult answer = ShowFileDialog(request);
    // A cancelled dialog leaves the window shown with its picture, so the user can try again.
    if (!answer.ok || answer.paths.empty()) return;

    const bool bitmap = answer.filterIndex == kBitmapFilter;
    const std::string path = WithExtension(answer.paths.front(), bitmap);
    const int result = m_view.Save(path, bitmap ? imaging::kFileBmp : imaging::kFileJpeg, kSaveBits, kSaveQuality);
    if (result != imaging::kSuccess) {
        MessageBox(GetSafeHwnd(), "사진을 저장하지 못했습니다.\n" + path + "\n" + imaging::LBase::GetErrorString(result),
                   "Save Picture Image", MB_OK | MB_ICONERROR);
        return;
    }
    // SendMessage returns only once the receiver has handled the message, so the owner has reacted
    // to the new file before this window hides.
    if (m_hNotify) platform::SendMessage(m_hNotify, WM_FOLDERS_CHANGED, 0, 0);
    ShowWindow(SW_HIDE);
}
