/*
 * Runs the video mail page: a file is picked, previewed and mailed. The folder tree and the file
 * chooser both store their choice in m_strAttachPath and call ShowAttachment, which fills either
 * the picture view or the movie window. The two sending paths read that same path and the edits at
 * the moment of the click. A direct send gathers everything in a CMailMessage and prompts with its
 * status or send result; composing passes the texts and the path to the user's mail program.
 * WindowProc routes the button clicks and tree notifications to these handlers.
 */
#include "editor/videomail/CMailPage.h"

#include <algorithm>
#include <cctype>

#include "editor/pagehost/EditorIds.h"
#include "editor/pagehost/WaitCursor.h"
#include "editor/videomail/CMailMessage.h"
#include "editor/videomail/MailPageTemplate.h"
#include "editor/videomail/MailPrompts.h"
#include "imaging/ErrorCodes.h"
#include "imaging/view/LBitmapWindow.h"
#include "mail/MailCompose.h"
#include "platform/core/Controls.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/resources/ResourceModule.h"
#include "resources/skins/KvRes2Ids.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoMessages.h"

using namespace platform;
using imaging::LBitmapWindow;
namespace ids = kivo::skin::kvres2;

namespace {

constexpr DWORD kViewStyle = 0x10000012;
// The places are in pixels, written as left, top, left + width, top + height: the tree covers
// 18,34 to 327,467. OnInitDialog moves the controls here from their template positions.
constexpr RECT kTreePlace{18, 34, 18 + 309, 34 + 433};
constexpr RECT kPreviewPlace{351, 44, 351 + 320, 44 + 240};
constexpr RECT kPathPlace{339, 10, 339 + 344, 10 + 22};
constexpr RECT kRecipientPlace{419, 289, 419 + 251, 289 + 16};
constexpr RECT kSubjectPlace{419, 314, 419 + 251, 314 + 16};
constexpr RECT kMessagePlace{352, 336, 352 + 318, 336 + 139};
// The same size as kPreviewPlace, so the picture view and the movie window, both created at 0,0
// inside their areas, fill them exactly.
constexpr int kPreviewWidth = 320, kPreviewHeight = 240;
constexpr int kPlayerId = 0;

constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr COLORREF kDarkGrey = 0x333333, kLightGrey = 0xCCCCCC;

constexpr SkinButtonRow kChooseRow{editor::IDC_MAIL_CHOOSE, "파일 선택", ids::IDB_OPEN_NORMAL, ids::IDB_OPEN_HOVER,
                                   ids::IDB_OPEN_PRESSED, POINT{269, 12}};
constexpr SkinButtonRow kSendRow{editor::IDC_MAIL_SEND, "메일 전송", ids::IDB_MAIL_SEND_NORMAL, ids::IDB_MAIL_SEND_HOVER,
                                 ids::IDB_MAIL_SEND_PRESSED, POINT{605, 478}};
constexpr SkinButtonRow kComposeRow{editor::IDC_MAIL_COMPOSE, "메일 전송", ids::IDB_MAIL_COMPOSE_NORMAL,
                                    ids::IDB_MAIL_COMPOSE_HOVER, ids::IDB_MAIL_COMPOSE_HOVER, POINT{17, 478}};

// Pairs of label and pattern divided by "|", with "||" as the end. OnChooseFile starts on pair 1,
// which lists all files.
constexpr const char* kFileFilter =
    "All(*.*)|*.*|Microsoft AVI|*.avi|MPEG-1 File|*.mpg;*.m1v|Bitmap File|*.bmp|JPEG File|*.jpg||";

// The path from its last "." on (the whole path without one), in upper case.
std::string UpperExtension(const std::string& path) {
    // Only the last dot counts: "trip.old.avi" gives ".AVI". A path without a dot comes back whole
    // and so matches none of the movie extensions.
    const std::size_t dot = path.find_last_of('.');
    std::string extension = dot == std::string::npos ? path : path.substr(dot);
    // The character is taken as unsigned because toupper is undefined for negative values, which
    // the bytes of non-ASCII names can be where char is signed.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return extension;
}

bool IsMovie(const std::string& path) {
    const std::string extension = UpperExtension(path);
    return extension == ".AVI" || extension == ".MPG" || extension == ".MPEG" || extension == ".M1V";
}

std::vector<CAlbumFolderTree::Root> MailRoots(bool rebuilt) {
    return {CAlbumFolderTree::Root{"Movie", GetMovieFolder()}, CAlbumFolderTree::Root{"Pictures", GetPicturesFolder()},
            CAlbumFolderTree::Root{rebuilt ? "Cctv" : "CCTV", GetCctvFolder()}};
}

// Called only for results other than Sent, so the default stands for a send that was tried or
// refused and failed.
const char* SendFailurePrompt(mail::SendResult result) {
    switch (result) {
    case mail::SendResult::Missing: return editor::kPromptMailMissing;
    case mail::SendResult::Unusable: return editor::kPromptMailUnusable;
    default: return editor::kPromptSendFailed;
    }
}

// Called only when the status is not kUsable; the default is therefore the one remaining status,
// kUnreadableAttachment.
const char* StatusPrompt(int status) {
    switch (status) {
    case editor::CMailMessage::kMailSystemMissing: return editor::kPromptMailMissing;
    case editor::CMailMessage::kMailSystemUnusable: return editor::kPromptMailUnusable;
    case editor::CMailMessage::kBadRecipient: return editor::kPromptBadRecipient;
    case editor::CMailMessage::kAttachmentTooLarge: return editor::kPromptAttachmentTooLarge;
    default: return editor::kPromptUnreadableAttachment;
    }
}

}  // namespace

CMailPage::CMailPage(const ResourcePack* skin, const ResourcePack* own)
    : CPageDlg(editor::MailPageTemplate()), m_pSkin(skin), m_pOwn(own) {}

// Defined here, where LBitmapWindow is a complete type: the header only declares it, and the
// unique_ptr needs the full class to delete it.
CMailPage::~CMailPage() = default;

// Each control is attached to its member before it is coloured or moved, since the member has no
// window until then. The album tree likewise gets its control and icon pack through Init before
// Rebuild fills it.
bool CMailPage::OnInitDialog() {
    CPageDlg::OnInitDialog();
    m_tree.SubclassDlgItem(editor::IDC_MAIL_TREE, this);
    m_albumTree.Init(m_tree, m_pOwn);
    m_albumTree.Rebuild(MailRoots(false));
    SetPageBackground(LoadBitmap(m_pSkin, ids::IDB_PAGE_MAIL_BACKGROUND));

    m_pictureArea.SubclassDlgItem(editor::IDC_MAIL_PICTURE_AREA, this);
    m_movieArea.SubclassDlgItem(editor::IDC_MAIL_MOVIE_AREA, this);
    m_pictureArea.MoveWindow(kPreviewPlace);
    m_movieArea.MoveWindow(kPreviewPlace);
    m_pPictureView = std::make_unique<LBitmapWindow>();
    // The view is a child of the picture area, so showing or hiding the area does the same to the
    // view.
    m_pPictureView->CreateWnd(&m_pictureArea, 0, kViewStyle, 0, 0, kPreviewWidth, kPreviewHeight);
    m_pathLabel.SubclassDlgItem(editor::IDC_MAIL_PATH, this);
    m_pathLabel.SetTextColor(kWhite);
    m_pathLabel.MoveWindow(kPathPlace);

    SetUpSkinButton(m_chooseButton, m_chooseLooks, m_pSkin, *this, kChooseRow);
    SetUpSkinButton(m_sendButton, m_sendLooks, m_pSkin, *this, kSendRow);
    SetUpSkinButton(m_composeButton, m_composeLooks, m_pSkin, *this, kComposeRow);
    m_tree.MoveWindow(kTreePlace);
    m_recipient.SubclassDlgItem(editor::IDC_MAIL_RECIPIENT, this);
    m_subject.SubclassDlgItem(editor::IDC_MAIL_SUBJECT, this);
    m_message.SubclassDlgItem(editor::IDC_MAIL_MESSAGE, this);
    m_recipient.SetColors(kBlack, kLightGrey);
    m_subject.SetColors(kBlack, kLightGrey);
    m_message.SetColors(kWhite, kDarkGrey);
    m_recipient.MoveWindow(kRecipientPlace);
    m_subject.MoveWindow(kSubjectPlace);
    m_message.MoveWindow(kMessagePlace);
    return true;
}

void CMailPage::RebuildMailTree() { m_albumTree.Rebuild(MailRoots(true)); }

// The path is already stored when this runs. It stays the attachment even if the preview fails, so
// a file that cannot be shown can still be mailed.
void CMailPage::ShowAttachment() {
    if (IsMovie(m_strAttachPath))
        ShowMovie();
    else
        ShowPicture();
}

void CMailPage::ShowPicture() {
    // Set without waiting for the load: even when the file is no picture, the page switches to the
    // empty picture area and shows the path.
    m_bPicture = 1;
    // A file that is not a picture leaves the view empty.
    if (m_pPictureView->Load(m_strAttachPath, 0, imaging::kOrderBgrOrGray, nullptr, nullptr) != imaging::kSuccess)
        m_pPictureView->Free();
    m_pPictureView->SetZoomMode(imaging::kZoomOwnSize, true);
    m_pictureArea.ShowWindow(SW_SHOW);
    m_movieArea.ShowWindow(SW_HIDE);
    m_pathLabel.SetWindowText(m_strAttachPath);
}

void CMailPage::ShowMovie() {
    const editor::WaitCursor wait(*this);
    // m_movie is reused for each movie, so the one loaded before is freed before a new one is
    // created.
    if (m_movie.IsAllocated()) m_movie.Free();
    m_movie.Create();
    // A movie that cannot be opened leaves the preview and the label as they were.
    if (m_movie.Load(m_strAttachPath, 0) != imaging::kSuccess) return;
    if (m_movie.CreateWin(&m_movieArea, kPlayerId, WS_VISIBLE, 0, 0, kPreviewWidth, kPreviewHeight) !=
        imaging::kSuccess)
        return;
    // Reached only after both the load and the window creation succeeded, so the flag, the visible
    // area and the label change together.
    m_bPicture = 0;
    m_pictureArea.ShowWindow(SW_HIDE);
    m_movieArea.ShowWindow(SW_SHOW);
    m_pathLabel.SetWindowText(m_strAttachPath);
}

void CMailPage::OnChooseFile() {
    FileDialogRequest request;
    request.open = true;
    request.filter = kFileFilter;
    request.filterIndex = 1;
    request.initialDir = GetMovieFolder();
    request.flags = OFN_PATHMUSTEXIST;
    request.owner = GetSafeHwnd();
    request.title = "Get Picture File";
    const FileDialogResult chosen = ShowFileDialog(request);
    // A cancelled dialog keeps the earlier attachment and preview.
    if (!chosen.ok || chosen.paths.empty()) return;
    m_strAttachPath = chosen.paths.front();
    ShowAttachment();
}

void CMailPage::OnTreeSelChanged(HTREEITEM item) {
    // A selection change without an item leaves the attachment as it is.
    if (!item) return;
    m_strAttachPath = m_albumTree.FullPath(item);
    ShowAttachment();
}

void CMailPage::Prompt(const char* text) { MessageBox(GetSafeHwnd(), text, editor::kEditorCaption, MB_OK); }

// An empty recipient ends the send silently, before the mail system is looked at. The results of
// the add calls are not tested one by one because the message keeps its first failure: with a bad
// recipient and a file that is too large, the prompt is about the recipient.
void CMailPage::OnSendDirect() {
    const std::string recipient = m_recipient.GetWindowText();
    if (recipient.empty()) return;
    editor::CMailMessage message;
    // Without a usable mail system nothing is gathered, which spares reading a possibly large
    // attachment.
    if (message.GetStatus() == editor::CMailMessage::kUsable) {
        message.AddRecipient(recipient);
        message.SetSubject(m_subject.GetWindowText());
        // No file chosen: the mail goes without an attachment.
        if (!m_strAttachPath.empty()) message.AddAttachment(m_strAttachPath);
        message.SetBody(m_message.GetWindowText());
    }
    if (message.GetStatus() != editor::CMailMessage::kUsable) {
        Prompt(StatusPrompt(message.GetStatus()));
        return;
    }
    mail::SendResult result = mail::SendResult::Failed;
    {
        const editor::WaitCursor wait(*this);
        result = message.Send();
    }
    if (result != mail::SendResult::Sent) {
        // What was typed stays, so the user can try again.
        Prompt(SendFailurePrompt(result));
        return;
    }
    Prompt(editor::kPromptSent);
    m_recipient.SetWindowText("");
    m_subject.SetWindowText("");
    m_message.SetWindowText("");
    m_pictureArea.ShowWindow(SW_HIDE);
    m_movieArea.ShowWindow(SW_HIDE);
}

// The recipient edit is not read here, so the user fills in the address in the mail program. A
// successful start shows no prompt and clears nothing, since the mail has not been sent yet.
void CMailPage::OnCompose() {
    mail::ComposeResult result = mail::ComposeResult::Unusable;
    {
        const editor::WaitCursor wait(*this);
        result = mail::ComposeInMailProgram({m_subject.GetWindowText(), m_message.GetWindowText(), m_strAttachPath});
    }
    switch (result) {
    case mail::ComposeResult::Started: break;
    case mail::ComposeResult::Missing: Prompt(editor::kPromptComposeMissing); break;
    case mail::ComposeResult::Unusable: Prompt(editor::kPromptComposeFailed); break;
    case mail::ComposeResult::Unreadable: Prompt(editor::kPromptUnreadableAttachment); break;
    }
}

// The skin buttons report a click as WM_STATIC_LBUTTONUP with their control id in wParam. Clicks
// with other ids are answered with 0 as well and do not reach the base class.
LRESULT CMailPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_STATIC_LBUTTONUP:
        switch (static_cast<int>(wParam)) {
        case editor::IDC_MAIL_CHOOSE: OnChooseFile(); break;
        case editor::IDC_MAIL_SEND: OnSendDirect(); break;
        case editor::IDC_MAIL_COMPOSE: OnCompose(); break;
        default: break;
        }
        return 0;
    case WM_NOTIFY: {
        const auto onSelect = [this](HTREEITEM item) { OnTreeSelChanged(item); };
        // An empty answer means the tree helper did not handle the notification, which then goes
        // on to the base class.
        if (const auto answer = CAlbumFolderTree::OnNotify(editor::IDC_MAIL_TREE, lParam, onSelect)) return *answer;
        break;
    }
    default:
        break;
    }
    return CPageDlg::WindowProc(message, wParam, lParam);
}
