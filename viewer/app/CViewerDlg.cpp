/*
 * Drives the viewer's main window: it binds a table of picture buttons, routes window messages to
 * handlers and applies mode changes. OnInitDialog builds the menus, buttons, album, preview and
 * surveillance, then arranges for WM_VIEWER_START to be posted. A click reaches WindowProc as
 * WM_STATIC_LBUTTONUP and goes through OnStaticLButtonUp to one action; ToggleLivePicture, for
 * example, calls the capture component and then EnterMode, which updates looks, buttons and menu
 * marks from one rule. A row's position in kButtonRows is also its index in m_buttons and
 * m_normalLooks.
 */
#include "viewer/app/CViewerDlg.h"

#include <QApplication>

#include "platform/core/DeviceContext.h"
#include "platform/shell/Shell.h"
#include "resources/skins/KivoViewIds.h"
#include "resources/skins/KvResIds.h"
#include "toolkit/AfterFirstPaint.h"
#include "toolkit/BitmapToRegion.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoMessages.h"
#include "toolkit/OpenForUser.h"
#include "viewer/app/ViewerTemplates.h"
#include "viewer/surveillance/Surveillance.h"

using namespace platform;
using namespace viewer;
namespace ids = kivo::skin::kvres;

namespace {

// One button's fixed description. An empty tip sets no tooltip, and a disabled look of 0 reaches
// the button as a null bitmap.
struct ButtonRow {
    int id;
    const char* tip;
    POINT at;
    int normal, hover, pressed, disabled;
    bool shaped;
};

constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr COLORREF kSelectionColour = RGB(255, 0, 0);
// Given as left, top, right, bottom: 55 by 10 pixels at (318, 45), so right is 373 and bottom 55.
constexpr RECT kStatusRect{318, 45, 318 + 55, 45 + 10};
constexpr int kStatusLooks[] = {ids::IDB_STATUS_FRAME_0, ids::IDB_STATUS_FRAME_1, ids::IDB_STATUS_FRAME_2,
                                ids::IDB_STATUS_FRAME_3};

// The sixteen buttons: id, tip, client position, looks (0: none), shaped click area.
constexpr ButtonRow kButtonRows[] = {
    {IDC_CLOSE, "닫기", {351, 7},
     ids::IDB_CLOSE_NORMAL, ids::IDB_CLOSE_HOVER, ids::IDB_CLOSE_PRESSED, 0, true},
    {IDC_MINIMISE, "최소화", {323, 7},
     ids::IDB_MINIMISE_NORMAL, ids::IDB_MINIMISE_HOVER, ids::IDB_MINIMISE_PRESSED, 0, true},
    {IDC_ALBUM_MENU, "", {15, 41},
     ids::IDB_ALBUM_MENU_NORMAL, ids::IDB_ALBUM_MENU_HOVER, ids::IDB_ALBUM_MENU_PRESSED, 0, false},
    {IDC_MODE_MENU, "", {48, 41},
     ids::IDB_MODE_MENU_NORMAL, ids::IDB_MODE_MENU_HOVER, ids::IDB_MODE_MENU_PRESSED, 0, false},
    {IDC_DEVICE_MENU, "", {90, 41},
     ids::IDB_DEVICE_MENU_NORMAL, ids::IDB_DEVICE_MENU_HOVER, ids::IDB_DEVICE_MENU_PRESSED, 0, true},
    {IDC_OPTIONS_MENU, "", {138, 41},
     ids::IDB_OPTIONS_MENU_NORMAL, ids::IDB_OPTIONS_MENU_HOVER, ids::IDB_OPTIONS_MENU_PRESSED, 0, true},
    {IDC_HELP_MENU, "", {188, 41},
     ids::IDB_HELP_MENU_NORMAL, ids::IDB_HELP_MENU_HOVER, ids::IDB_HELP_MENU_PRESSED, 0, true},
    {IDC_AUDIO, "Audio Capture", {298, 42},
     ids::IDB_AUDIO_OFF, ids::IDB_AUDIO_ON, ids::IDB_AUDIO_ON, ids::IDB_AUDIO_OFF, false},
    {IDC_RESOLUTION_MENU, "", {293, 66},
     ids::IDB_RESOLUTION_NORMAL, ids::IDB_RESOLUTION_HOVER, ids::IDB_RESOLUTION_PRESSED, 0, true},
    {IDC_LIVE, "동영상 보기", {19, 73},
     ids::IDB_LIVE_ON, ids::IDB_LIVE_HOVER, ids::IDB_LIVE_ON, ids::IDB_LIVE_OFF, false},
    {IDC_RECORD, "녹화", {61, 73},
     ids::IDB_RECORD_NORMAL, ids::IDB_RECORD_HOVER, ids::IDB_RECORD_PRESSED, ids::IDB_RECORD_NORMAL, false},
    {IDC_STILL, "사진", {103, 73},
     ids::IDB_STILL_NORMAL, ids::IDB_STILL_HOVER, ids::IDB_STILL_PRESSED, ids::IDB_STILL_NORMAL, false},
    {IDC_SURVEILLANCE, "감시 카메라", {145, 73},
     ids::IDB_SURVEILLANCE_NORMAL, ids::IDB_SURVEILLANCE_HOVER, ids::IDB_SURVEILLANCE_PRESSED,
     ids::IDB_SURVEILLANCE_NORMAL, false},
    {IDC_MPEG, "Mpeg 압축", {187, 73},
     ids::IDB_MPEG_NORMAL, ids::IDB_MPEG_HOVER, ids::IDB_MPEG_PRESSED, ids::IDB_MPEG_NORMAL, false},
    {IDC_PREVIEW_SWITCH, "", {242, 93},
     ids::IDB_SWITCH_ON, ids::IDB_SWITCH_ON_HOVER, ids::IDB_SWITCH_ON_HOVER, 0, false},
    {IDC_EDITOR, "", {242, 108},
     ids::IDB_SWITCH_ON, ids::IDB_SWITCH_ON_HOVER, ids::IDB_SWITCH_ON_HOVER, 0, false},
};
// The same 16 sizes m_buttons and m_normalLooks in the header. All three must change together,
// because SetUpButtons indexes both arrays with the row number.
static_assert(std::size(kButtonRows) == 16);

// Gives -1 for an id without a row. Callers must rule that out before casting to std::size_t,
// where -1 would become a huge index.
int IndexOf(int id) {
    for (std::size_t i = 0; i < std::size(kButtonRows); ++i)
        if (kButtonRows[i].id == id) return static_cast<int>(i);
    return -1;
}
}  // namespace

CViewerDlg::CViewerDlg(const ResourcePack* skin, const ResourcePack* own, ViewerSettings settings)
    : CSkinDialog(kViewerTemplate),
      m_pSkin(skin),
      m_pOwn(own),
      m_settings(std::move(settings)),
      m_looks(skin),
      m_ownLooks(own),
      m_album(*this, skin),
      m_pCapture(std::make_unique<CCapStuffp>()),
      m_frame(CCapStuffp::kMaxFrameBytes),
      m_strLastRecording(GetMovieFolder() + "/Capture.avi") {
    // Reads the member, not the parameter: settings was already moved from in the initialiser
    // list.
    m_pCapture->SetSettings(m_settings.capture);
}

// The order matters. The component draws into the preview window, so it is deleted before that
// window, and the preview goes before the main window because it keeps a pointer to it as its
// owner.
CViewerDlg::~CViewerDlg() {
    m_pSplash.reset();
    m_pSurveillance.reset();
    m_pCapture->SnapShotDestroy();
    m_pCapture.reset();
    m_pPreview.reset();
    DestroyWindow();
}

std::string CViewerDlg::HelpTopicPath() { return GetHelpFolder() + "/KivoHelp/화면설명.htm"; }

CSkinButton* CViewerDlg::Button(int id) {
    const int index = IndexOf(id);
    return index < 0 ? nullptr : &m_buttons[static_cast<std::size_t>(index)];
}

// Works backwards from the bitmap the control holds now to its skin id. The status control has no
// row in the button table, so it is answered first; an unknown or unbound button gives 0.
int CViewerDlg::ShownLook(int id) {
    if (id == IDC_STATUS) return m_looks.IdOf(m_status.GetBitmap());
    CSkinButton* button = Button(id);
    return button && button->Widget() ? m_looks.IdOf(button->GetBitmap()) : 0;
}

int CViewerDlg::NormalLook(int id) const {
    const int index = IndexOf(id);
    return index < 0 ? 0 : m_normalLooks[static_cast<std::size_t>(index)];
}

// Answers from the constant table, so a hover look changed through SetLooks does not show up here.
int CViewerDlg::HoverLookOf(int id) {
    const int index = IndexOf(id);
    return index < 0 ? 0 : kButtonRows[static_cast<std::size_t>(index)].hover;
}

bool CViewerDlg::OnInitDialog() {
    if (m_pOwn) {
        // The window icon (big and small) comes from the viewer's own pack.
        if (HBITMAP icon = m_ownLooks.Get(kivo::skin::kivoview::IDI_VIEWER_PROGRAM))
            if (Widget()) Widget()->setWindowIcon(QIcon(QPixmap::fromImage(icon->Image())));
    }
    m_pSplash = std::make_unique<CSplashDlg>(m_pSkin);
    if (m_pSplash->Create(this)) m_pSplash->ShowWindow(SW_SHOW);
    SetUpMenus();
    SetWindowText(kViewerCaption);
    SetUpButtons();
    ApplyWindowShape();
    // Layout: the buttons were placed by SetUpButtons; the album places its views and bar.
    m_album.Layout();
    // Made before the start message is posted, so the preview window and the surveillance object
    // are in place when OnViewerStart runs.
    m_pPreview = std::make_unique<CPreviewWnd>(this);
    m_pPreview->Create(this);
    m_pSurveillance = std::make_unique<CSurveillance>(m_pSkin);
    m_pSurveillance->LoadFont();
    // The capture start (camera, sound devices, menus) waits until the main
    // window is on the screen, which is what posting it always meant.
    AfterFirstPaint(*this, [this] { PostMessage(WM_VIEWER_START, 0, 0); });
    return true;
}

void CViewerDlg::SetUpButtons() {
    for (std::size_t i = 0; i < std::size(kButtonRows); ++i) {
        const ButtonRow& row = kButtonRows[i];
        CSkinButton& button = m_buttons[i];
        m_normalLooks[i] = row.normal;
        // A row whose control cannot be bound is skipped, leaving the button without a widget. The
        // other methods test Widget() for this reason. Its normal look is already recorded by
        // then.
        if (!button.SubclassDlgItem(row.id, this)) continue;
        HBITMAP normal = m_looks.Get(row.normal);
        // The click area is cut from the normal look by leaving out the key colour within the
        // tolerance. An empty region is passed on as null, the same as for a row that is not
        // shaped.
        const std::unique_ptr<Region> shape =
            row.shaped ? BitmapToRegion(normal, kSkinKeyColor, kSkinKeyTolerance) : nullptr;
        const Region* clickable = shape && !shape->IsEmpty() ? shape.get() : nullptr;
        button.Init(normal, m_looks.Get(row.hover), m_looks.Get(row.pressed),
                    row.disabled ? m_looks.Get(row.disabled) : nullptr, 0, clickable, this, row.id);
        if (row.tip[0] != '\0') button.SetToolTipText(row.tip);
        // The table gives only the position; width and height are those the button has after Init,
        // so this must follow it.
        const RECT size = button.GetClientRect();
        button.MoveWindow(row.at.x, row.at.y, size.Width(), size.Height());
    }
    for (int look : kStatusLooks) m_looks.Get(look);
    m_looks.Get(ids::IDB_AUDIO_OFF);
    m_looks.Get(ids::IDB_AUDIO_ON);
    if (m_status.SubclassDlgItem(IDC_STATUS, this)) {
        m_status.MoveWindow(kStatusRect);
        ShowStatus(kStatusLooks[0]);
    }
}

void CViewerDlg::ApplyWindowShape() {
    SetSkin(m_pSkin ? m_pSkin->LoadBitmap(ids::IDB_VIEWER_BACKGROUND) : nullptr,
            SkinShape::CaptionedBitmapSize);
    // The main window moves itself (the home-page corner must not start a move).
    SetDragByBody(false);
}

// The album sees every message first, and its answer does not stop the handling here. Escape and
// Enter are swallowed so that they do not reach the dialog's default keys, and F1 becomes a
// WM_HELP sent to this window.
bool CViewerDlg::PreTranslateMessage(MSG& msg) {
    m_album.PreTranslateMessage(msg);
    if (msg.message == WM_KEYDOWN) {
        if (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN) return true;
        if (msg.wParam == VK_F1) {
            SendMessage(WM_HELP, 0, 0);
            return true;
        }
    }
    return false;
}

LRESULT CViewerDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Decoded for every message but meaningful only for the mouse ones. The macros keep the sign,
    // so a captured drag to the left of the window gives a negative x: a low word of 0xFFFF is -1.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT:
        // wParam carries a pointer to the device context to draw with; when it is 0 the selection
        // frame is not drawn.
        if (wParam) OnPaint(*reinterpret_cast<DeviceContext*>(wParam));
        return CSkinDialog::WindowProc(message, wParam, lParam);
    case WM_QUERYDRAGICON: return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(point); return 0;
    case WM_MOUSEMOVE: OnMouseMove(point); return 0;
    case WM_LBUTTONUP: OnLButtonUp(point); return 0;
    case WM_TIMER: OnTimer(static_cast<UINT_PTR>(wParam)); return 0;
    case WM_HELP: OpenHelp(); return 0;
    case WM_STATIC_LBUTTONUP: OnStaticLButtonUp(static_cast<int>(wParam)); return 0;
    case WM_VIEWER_START: OnViewerStart(); return 0;
    case WM_SKIN_VSCROLL:
        m_album.OnScroll();
        return 0;
    case WM_SNAPSHOT_REQUEST: RequestSnapshot(); return 0;
    case WM_CAPTURE_IGNORED: return 0;
    case WM_PREVIEW_CLOSED: OnPreviewClosed(); return 0;
    case WM_FRAME_READY: OnFrameReady(); return 0;
    case CCapStuffp::kRecordingStoppedMessage: OnRecordingStopped(wParam); return 0;
    // The converter's completion record (2030) and any other record: accepted, nothing done.
    case WM_COPYDATA: return 0;
    case WM_CLOSE: EndDialog(IDOK); return 0;
    default: return CSkinDialog::WindowProc(message, wParam, lParam);
    }
}

// The close button sends WM_CLOSE instead of ending the dialog itself, so that the button and a
// close from the system take the same path. Ids without a case are ignored.
void CViewerDlg::OnStaticLButtonUp(int id) {
    switch (id) {
    case IDC_CLOSE: SendMessage(WM_CLOSE); break;
    case IDC_LIVE: ToggleLivePicture(); break;
    case IDC_RECORD: ToggleRecording(); break;
    case IDC_STILL: RequestSnapshot(); break;
    case IDC_SURVEILLANCE: ToggleSurveillance(); break;
    case IDC_MPEG: StartConverter(); break;
    case IDC_PREVIEW_SWITCH: OnPreviewSwitch(); break;
    case IDC_EDITOR: StartEditor(); break;
    case IDC_RESOLUTION_MENU: OnResolutionMenu(); break;
    case IDC_ALBUM_MENU: OnAlbumMenu(); break;
    case IDC_MINIMISE: ShowWindow(SW_MINIMIZE); break;
    case IDC_DEVICE_MENU: OnDeviceMenu(); break;
    case IDC_OPTIONS_MENU: OnOptionsMenu(); break;
    case IDC_MODE_MENU: OnModeMenu(); break;
    case IDC_HELP_MENU: OnHelpMenu(); break;
    case IDC_AUDIO: ToggleAudio(); break;
    default: break;
    }
}

// A press in the home-page corner, such as (300, 310), opens the page at once and returns before
// the drag flag is set, so the release that follows does nothing. Elsewhere the mouse is captured,
// so moves keep arriving when the pointer leaves the window.
void CViewerDlg::OnLButtonDown(POINT point) {
    if (kHomePageRect.Contains(point)) {
        OpenForUser(GetSafeHwnd(), m_settings.homePage, kViewerCaption);
        return;
    }
    m_dragStart = point;
    m_bDragging = 1;
    SetCapture();
}

// The point is relative to the window, which moves along, so m_dragStart stays fixed. With the
// window at left 100, a start x of 50 and a point x of 58, the new left is 108 and the pointer is
// back at 50 inside the window.
void CViewerDlg::OnMouseMove(POINT point) {
    if (!m_bDragging) return;
    const RECT rect = GetWindowRect();
    MoveWindow(rect.left + point.x - m_dragStart.x, rect.top + point.y - m_dragStart.y, rect.Width(), rect.Height());
}

void CViewerDlg::OnLButtonUp(POINT point) {
    if (!m_bDragging) return;
    // The last move has to come before the flag is cleared, since OnMouseMove returns at once
    // without it.
    OnMouseMove(point);
    m_bDragging = 0;
    ReleaseCapture();
}

void CViewerDlg::OnPaint(DeviceContext& dc) {
    const RECT& frame = m_album.SelectionFrame();
    // The four one-pixel lines from corner to corner, both ends included.
    dc.FrameRect(RECT{frame.left, frame.top, frame.right + 1, frame.bottom + 1}, kSelectionColour, 1);
}

// Each tick of any timer shows the current status picture and then steps the index 0, 1, 2, 3, 0;
// the limit 3 must match the length of kStatusLooks. Only the surveillance timer also asks the
// component for a frame, clearing the snapshot flag in the same tick.
void CViewerDlg::OnTimer(UINT_PTR id) {
    ShowStatus(kStatusLooks[m_nStatusIndex]);
    m_nStatusIndex = m_nStatusIndex >= 3 ? 0 : m_nStatusIndex + 1;
    if (id == TIMER_SURVEILLANCE) {
        m_pCapture->m_nGrabRequest = 1;
        m_bSnapshotPending = 0;
    }
}

void CViewerDlg::ShowStatus(int look) {
    if (m_status.Widget()) m_status.SetBitmap(m_looks.Get(look));
}

// Records the look even when the button is not bound. Enable gets the state the button already
// has, so changing the look of a disabled button does not enable it.
void CViewerDlg::SetNormalLook(int id, int look) {
    if (const int index = IndexOf(id); index >= 0) m_normalLooks[static_cast<std::size_t>(index)] = look;
    if (CSkinButton* button = Button(id); button && button->Widget()) {
        button->SetNormalBitmap(m_looks.Get(look));
        button->Enable(button->IsEnabled() ? 1 : 0);
    }
}

// Unlike SetNormalLook, records nothing for an unbound button and leaves the button enabled
// whatever its state was. A disabled look of 0 keeps the present one.
void CViewerDlg::SetLooks(int id, int normal, int hover, int pressed, int disabled) {
    CSkinButton* button = Button(id);
    if (!button || !button->Widget()) return;
    // IndexOf cannot be -1 here, because Button already found the id.
    m_normalLooks[static_cast<std::size_t>(IndexOf(id))] = normal;
    button->SetNormalBitmap(m_looks.Get(normal));
    button->SetHoverBitmap(m_looks.Get(hover));
    button->SetPressedBitmap(m_looks.Get(pressed));
    if (disabled) button->SetDisabledBitmap(m_looks.Get(disabled));
    button->Enable(1);
}

void CViewerDlg::EnableButtons(const IdList& buttons, int flag) {
    for (int id : buttons)
        if (CSkinButton* button = Button(id); button && button->Widget()) button->Enable(flag);
}

// Later steps win: a button listed under both enable and disable ends disabled, and a menu item in
// both uncheck and check ends checked. The look is set before the enabling because SetNormalLook
// applies the old enabled state again.
void CViewerDlg::EnterMode(ModeChange change) {
    const ModeRule& rule = RuleFor(change);
    m_mode = rule.to;
    if (rule.lookButton) SetNormalLook(rule.lookButton, rule.look);
    EnableButtons(rule.enable, 1);
    EnableButtons(rule.disable, 0);
    // 0 pads a list; it is also the separators' id, so it is never set.
    for (int item : rule.uncheck) if (item) m_modeMenu.SetItemIcon(item, kNoIcon);
    for (int item : rule.check) if (item) m_modeMenu.SetItemIcon(item, kCheckIcon);
    for (int item : rule.itemsOn) if (item) m_modeMenu.SetItemFlags(item, 0);
    for (int item : rule.itemsOff) if (item) m_modeMenu.SetItemFlags(item, CSkinPopupMenu::kDisabled);
    // Three-way: Unchanged leaves item 2 alone, Off disables it, and any other value clears all
    // its flags.
    if (rule.optionsItem2 != ItemState::Unchanged)
        m_optionsMenu.SetItemFlags(2, rule.optionsItem2 == ItemState::Off ? CSkinPopupMenu::kDisabled : 0);
    if (rule.statusToFirst) ShowStatus(ids::IDB_STATUS_FRAME_0);
}

void CViewerDlg::ToggleLivePicture() {
    // The component's flag, not the mode, tells whether the picture runs: a
    // lost camera stops it while the mode stays, and the button reopens it.
    if (m_pCapture->m_nPreviewing) {
        m_pCapture->StopPreview();
        EnterMode(ModeChange::LiveOff);
        if (m_pPreview) m_pPreview->m_bErase = 1;
    } else {
        m_pCapture->CamPreview();
        EnterMode(ModeChange::LiveOn);
        if (m_pPreview) m_pPreview->m_bErase = 0;
    }
}

// Uses localtime_r, which fills the caller's own struct instead of a shared buffer. The fields
// keep the C conventions: tm_mon is 0 for January and tm_year is 100 for the year 2000, so a file
// name needs 1 and 1900 added.
std::tm CViewerDlg::LocalTime() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}
