/*
 * Plays a movie picked in a folder tree or file dialog and collects frames from it. Both ways of
 * opening free the old movie, load the new one and let SetUpPlayer make the player window and set
 * the slider's range. From then on m_nCurrent, the slider and the movie's own position are kept in
 * step by the play, stop, seek, timer and end-of-play handlers. Captured frames go to m_strip, and
 * a double click there hands one to the save window. WindowProc routes the messages that drive all
 * this.
 */
#include "editor/movieviewer/CMovieViewerDlg.h"

#include <cstdio>

#include "editor/dialogs/CCaptureSaveDlg.h"
#include "editor/movieviewer/MovieViewerTemplate.h"
#include "imaging/ErrorCodes.h"
#include "imaging/view/DisplayError.h"
#include "imaging/view/LBitmapWindow.h"
#include "platform/core/Controls.h"
#include "platform/core/WindowZOrder.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/resources/ResourceModule.h"
#include "resources/skins/KvRes2Ids.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoMessages.h"

using namespace platform;
using namespace editor;
namespace ids = kivo::skin::kvres2;

namespace {

constexpr RECT kTreePlace{18, 34, 18 + 309, 34 + 472};
constexpr RECT kPathPlace{339, 10, 339 + 344, 10 + 22};
constexpr RECT kVideoPlace{352, 44, 352 + 320, 44 + 240};
constexpr RECT kSliderPlace{486, 290, 486 + 180, 290 + 15};
constexpr RECT kStripBarPlace{665, 335, 665 + 15, 335 + 146};
constexpr DWORD kClipSiblings = 0x04000000;
constexpr DWORD kPlayerStyle = WS_CHILD | WS_VISIBLE | kClipSiblings;
constexpr int kPlayerId = 0;
constexpr int kVolume = 50;
constexpr double kRate = 1.0;
constexpr int kPageStepParts = 20;  // the slider's page step: a twentieth of the movie
constexpr DWORD kOpenFlags = OFN_PATHMUSTEXIST;
constexpr const char* kMovieFilter =
    "All(*.*)|*.*|Microsoft AVI|*.avi|MPEG-1 File|*.mpg;*.m1v|ASF File|*.asf|Dat File|*.dat||";

// The rows must stay in the order of ButtonIndex: row i dresses m_buttons[i], Button() finds an
// entry through its row's id, and SetPlayLook reaches the play button as m_buttons[kPlay].
constexpr SkinButtonRow kButtonRows[] = {
    {IDC_MOVIES_OPEN, "파일 선택", ids::IDB_OPEN_NORMAL, ids::IDB_OPEN_HOVER, ids::IDB_OPEN_PRESSED, {269, 12}},
    {IDC_MOVIES_PLAY, "Play", ids::IDB_MOVIE_PLAY_NORMAL, ids::IDB_MOVIE_PLAY_HOVER, ids::IDB_MOVIE_PLAY_PRESSED,
     {357, 289}},
    {IDC_MOVIES_STOP, "Stop", ids::IDB_MOVIE_STOP_NORMAL, ids::IDB_MOVIE_STOP_HOVER, ids::IDB_MOVIE_STOP_PRESSED,
     {382, 289}},
    {IDC_MOVIES_CAPTURE, "Capture", ids::IDB_MOVIE_CAPTURE_NORMAL, ids::IDB_MOVIE_CAPTURE_HOVER,
     ids::IDB_MOVIE_CAPTURE_PRESSED, {406, 289}},
};

// Every item that has children, so the whole tree opens.
void ExpandAll(TreeCtrl& tree, HTREEITEM item) {
    // Walks the siblings from item on and recurses into the children of each. A null item, as from
    // an empty tree, ends the loop at once, and items without children are skipped.
    for (; item; item = tree.GetNextSiblingItem(item)) {
        const HTREEITEM child = tree.GetChildItem(item);
        if (!child) continue;
        tree.Expand(item);
        ExpandAll(tree, child);
    }
}

}  // namespace

CMovieViewerDlg::CMovieViewerDlg(const ResourcePack* skin, const ResourcePack* own)
    : CPageDlg(MovieViewerTemplate()), m_pSkin(skin), m_pOwn(own) {}

// Freed here, while every member window still exists, because the movie paints into m_videoArea.
CMovieViewerDlg::~CMovieViewerDlg() { m_movie.Free(); }

CSkinButton& CMovieViewerDlg::Button(int id) {
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (kButtonRows[i].id == id) return m_buttons[i];
    // An id that is not in the table yields the open button, so the result is always a valid
    // reference.
    return m_buttons[kOpen];
}

bool CMovieViewerDlg::OnInitDialog() {
    CPageDlg::OnInitDialog();
    SetPageBackground(LoadBitmap(m_pSkin, ids::IDB_PAGE_MOVIES_BACKGROUND));

    m_tree.SubclassDlgItem(IDC_MOVIES_TREE, this);
    // The tree control has to be bound and handed to m_albumTree before RebuildMovieTree can fill
    // it.
    m_albumTree.Init(m_tree, m_pOwn);
    RebuildMovieTree();

    m_videoArea.SubclassDlgItem(IDC_MOVIES_VIDEO, this);
    m_videoArea.MoveWindow(kVideoPlace);
    m_tree.MoveWindow(kTreePlace);
    m_pathLabel.SubclassDlgItem(IDC_MOVIES_PATH, this);
    m_pathLabel.SetTextColor(0xFFFFFF);
    m_pathLabel.MoveWindow(kPathPlace);
    m_slider.SubclassDlgItem(IDC_MOVIES_SLIDER, this);
    EmptySlider();
    m_slider.MoveWindow(kSliderPlace);

    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        SetUpSkinButton(m_buttons[i], m_looks[i], m_pSkin, *this, kButtonRows[i]);
    m_strip.Create(*this, IDC_MOVIES_STRIP_BAR, kStripBarPlace);

    m_pSaveWindow = std::make_unique<CCaptureSaveDlg>(m_pSkin);
    Window* mainWindow = GetParent();
    // The save window gets the main window as its parent and as the listener for saved pictures.
    // Without a parent the handle is 0 and nobody is told.
    m_pSaveWindow->Create(mainWindow);
    m_pSaveWindow->SetNotifyWindow(mainWindow ? mainWindow->GetSafeHwnd() : 0);

    // The owner can be set only now that the page's window exists; until then the movie's events
    // go nowhere.
    m_movie.SetOwner(GetSafeHwnd());
    // The timer runs on while nothing plays; OnPositionTimer ignores those ticks, so play and
    // pause need not start or stop it.
    SetTimer(kPositionTimer, kPositionPeriodMs);
    return true;
}

void CMovieViewerDlg::RebuildMovieTree() {
    m_albumTree.Rebuild({CAlbumFolderTree::Root{"Movie", GetMovieFolder()}});
    // Rebuilding makes new items, so the tree has to be opened again each time.
    ExpandAll(m_tree, m_tree.GetRootItem());
}

void CMovieViewerDlg::FreeMovie() {
    // May be called with no movie; a playing one is stopped before it is freed.
    if (!m_movie.IsAllocated()) return;
    if (m_movie.IsPlaying()) m_movie.Stop();
    m_movie.Free();
}

void CMovieViewerDlg::EmptySlider() {
    m_slider.SetScrollPos(0);
    m_slider.SetScrollRange(0, 0);
}

// Expects a freshly loaded movie in m_movie. It makes the player window inside m_videoArea and
// matches the slider to the movie. On failure it only restores the cursor and returns false:
// freeing the movie and emptying the slider is left to the caller.
bool CMovieViewerDlg::SetUpPlayer() {
    m_nStart = 0;
    // Positions count from 0: a length of 300 gives an end of 299, and a page step of 299 / 20 =
    // 14.
    m_nEnd = m_movie.GetLength() - 1;
    m_nCurrent = 0;
    if (m_movie.CreateWin(&m_videoArea, kPlayerId, kPlayerStyle, 0, 0, kVideoPlace.Width(), kVideoPlace.Height()) !=
        imaging::kSuccess) {
        SetCursor(Cursor::Arrow);
        return false;
    }
    m_movie.SetBalance(0);
    m_movie.SetVolume(kVolume);
    m_movie.SetRate(kRate);
    m_slider.SetScrollPos(0);
    m_slider.SetScrollRange(m_nStart, m_nEnd);
    m_slider.m_nPageStep = m_nEnd / kPageStepParts;
    return true;
}

void CMovieViewerDlg::ShowPath(const std::string& path) {
    m_strPath = path;
    m_pathLabel.SetWindowText(path);
}

void CMovieViewerDlg::OnTreeSelChanged(HTREEITEM item) {
    if (!item) return;
    const std::string path = m_albumTree.FullPath(item);
    // Cleared before the old movie goes, so OnCapture refuses to work until the new one is fully
    // set up.
    m_bLoaded = false;
    SetCursor(Cursor::Wait);
    FreeMovie();
    m_movie.Create();
    // A folder, or a file that is not a movie the library opens, ends
    // quietly with an empty player.
    if (m_movie.Load(path, 0) == imaging::kSuccess && SetUpPlayer()) {
        m_bLoaded = true;
        m_videoArea.ShowWindow(SW_SHOW);
        ShowPath(path);
        // Loading does not start play, so the button must offer Play even if the previous movie
        // was playing.
        SetPlayLook(false);
        SetCursor(Cursor::Arrow);
        return;
    }
    // Reached when the load or the player window failed. With the movie freed, Play, seeking and
    // the timer find nothing allocated and leave it alone.
    m_movie.Free();
    SetCursor(Cursor::Arrow);
    EmptySlider();
}

void CMovieViewerDlg::OnOpenFile() {
    SetCursor(Cursor::Wait);
    FileDialogRequest request;
    request.open = true;
    request.filter = kMovieFilter;
    request.filterIndex = 1;
    request.initialDir = GetMovieFolder();
    request.flags = kOpenFlags;
    request.owner = GetSafeHwnd();
    request.title = "Get Movie File";
    const FileDialogResult answer = ShowFileDialog(request);
    // The old movie is given up only after a file was chosen: cancelling the dialog keeps it
    // loaded, with its path and slider.
    if (answer.ok && !answer.paths.empty()) {
        const std::string& path = answer.paths.front();
        FreeMovie();
        m_movie.Create();
        m_bLoaded = false;
        const int result = m_movie.Load(path, 0);
        if (result != imaging::kSuccess) {
            // The slider and cursor are put right before the error box opens, so the page does not
            // wait behind it with a stale range and a busy cursor.
            EmptySlider();
            SetCursor(Cursor::Arrow);
            imaging::DisplayError(GetSafeHwnd(), LBase::GetErrorString(result));
            return;
        }
        if (!SetUpPlayer()) {
            m_movie.Free();
            EmptySlider();
            return;
        }
        m_bLoaded = true;
        ShowPath(path);
        SetPlayLook(false);
    }
    m_videoArea.ShowWindow(SW_SHOW);
    SetCursor(Cursor::Arrow);
}

// pause names the picture to show, not the movie's state: true shows the pause picture, which
// belongs to a playing movie. The new bitmaps are held in locals until the button points at them,
// and only then replace the old ones in m_looks, which owns them.
void CMovieViewerDlg::SetPlayLook(bool pause) {
    SkinButtonLooks& looks = m_looks[kPlay];
    CSkinButton& button = m_buttons[kPlay];
    BitmapPtr normal = LoadBitmap(m_pSkin, pause ? ids::IDB_MOVIE_PAUSE_NORMAL : ids::IDB_MOVIE_PLAY_NORMAL);
    BitmapPtr hover = LoadBitmap(m_pSkin, pause ? ids::IDB_MOVIE_PAUSE_HOVER : ids::IDB_MOVIE_PLAY_HOVER);
    BitmapPtr pressed = LoadBitmap(m_pSkin, pause ? ids::IDB_MOVIE_PAUSE_PRESSED : ids::IDB_MOVIE_PLAY_PRESSED);
    button.SetNormalBitmap(normal.get());
    button.SetHoverBitmap(hover.get());
    button.SetPressedBitmap(pressed.get());
    // The button has let go of the old looks: they go now.
    looks.normal = std::move(normal);
    looks.hover = std::move(hover);
    looks.pressed = std::move(pressed);
    button.Enable(1);
    m_bPauseLook = pause;
}

void CMovieViewerDlg::OnPlayPause() {
    // Without a movie there is nothing to play, and the button keeps its play look.
    if (!m_movie.IsAllocated()) return;
    if (!m_movie.IsPlaying()) {
        // The look changes before Play is called, so if the end event arrives while Play is still
        // running, its switch back to the play look comes last.
        SetPlayLook(true);
        m_nCurrent = m_movie.GetCurrentPos();
        // At the end there is nothing left to play, so play starts over: with m_nEnd = 299,
        // position 299 becomes 0, while 298 is kept.
        if (m_nCurrent >= m_nEnd) {
            m_nCurrent = 0;
            m_slider.SetScrollPos(0);
        }
        // The clip runs from the current position to the end, so play goes on from where a pause
        // or a seek left it.
        m_movie.MarkClip(m_nCurrent, m_nEnd);
        m_movie.Play();
        return;
    }
    SetPlayLook(false);
    m_movie.Pause();
    // The slider shows the paused frame, so Capture takes the picture the user sees.
    m_nCurrent = m_movie.GetCurrentPos();
    m_slider.SetScrollPos(m_nCurrent);
}

// Stop also rewinds: the movie, m_nCurrent and the slider all return to 0, unlike pause, which
// keeps the position.
void CMovieViewerDlg::OnStop() {
    SetPlayLook(false);
    m_movie.Stop();
    m_nCurrent = 0;
    m_movie.SetCurrentPos(0);
    m_slider.SetScrollPos(0);
}

void CMovieViewerDlg::OnSeek() {
    m_nCurrent = m_slider.GetScrollPos();
    // Without a movie only m_nCurrent follows the slider.
    if (m_movie.IsAllocated()) m_movie.SetCurrentPos(m_nCurrent);
}

void CMovieViewerDlg::OnPositionTimer() {
    // Only a playing movie moves the slider; when paused, it stays where the user dragged it.
    if (!m_movie.IsAllocated() || !m_movie.IsPlaying()) return;
    m_nCurrent = m_movie.GetCurrentPos();
    m_slider.SetScrollPos(m_nCurrent);
}

void CMovieViewerDlg::OnMovieEvent(WPARAM code) {
    if (code != 0) return;  // only the end of play means something here
    // Rewinds as OnStop does, but without calling Stop, since play has already ended. The next
    // Play then starts at 0.
    m_nCurrent = 0;
    m_movie.SetCurrentPos(0);
    m_slider.SetScrollPos(0);
    SetPlayLook(false);
}

void CMovieViewerDlg::OnCapture() {
    if (!m_bLoaded) return;
    imaging::LBitmapBase frame;
    // The frame is asked for by the slider's position, not the movie's. During play the slider
    // moves only with the timer, so the capture is the frame of the last tick or seek. If the
    // frame cannot be fetched, the strip stays as it is.
    if (m_movie.GetBitmap(frame, m_slider.GetScrollPos()) != imaging::kSuccess) return;
    // Frames come from the decoder, not from the screen: they are kept as
    // delivered whatever the screen's depth.
    m_strip.Add(std::move(frame));
}

// k is the slot on screen, n the capture's index in the whole strip: with the bar at 3, slot 2 is
// capture 5 and the proposed name is Kivo5. An empty slot gives -1 and opens nothing.
void CMovieViewerDlg::OnSlotDoubleClick(int k) {
    const int n = m_strip.CaptureAt(k);
    if (n < 0 || !m_pSaveWindow) return;
    const RECT slot = CCaptureStrip::SlotPlace(k);
    // SlotPlace gives page pixels, but the popup is placed in screen pixels; converting puts its
    // top left corner on the clicked thumbnail.
    const POINT at = ClientToScreen(POINT{slot.left, slot.top});
    SetWindowTopmost(*m_pSaveWindow, true);
    m_pSaveWindow->SetWindowPos(at.x, at.y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    // Large enough for any index: the prefix, at most ten digits and the terminator take 15 bytes.
    char name[32];
    std::snprintf(name, sizeof name, "Kivo%d", n);
    m_pSaveWindow->SetBaseName(name);
    // The slot's own view serves as the picture, since it already holds the capture at the bar's
    // position + k.
    m_pSaveWindow->ShowFrame(*m_strip.Slot(k));
    m_pSaveWindow->ShowWindow(SW_SHOW);
}

bool CMovieViewerDlg::PreTranslateMessage(MSG& msg) {
    // A double click is addressed to the thumbnail's own window, not to the page, so it is caught
    // here, before dispatch, by comparing msg.hwnd with the slots. The message still goes on to
    // the base class.
    if (msg.message == WM_LBUTTONDBLCLK) {
        const int k = m_strip.SlotOf(msg.hwnd);
        if (k >= 0) OnSlotDoubleClick(k);
    }
    return CPageDlg::PreTranslateMessage(msg);
}

LRESULT CMovieViewerDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_STATIC_LBUTTONUP:
        switch (static_cast<int>(wParam)) {
        case IDC_MOVIES_OPEN: OnOpenFile(); break;
        case IDC_MOVIES_PLAY: OnPlayPause(); break;
        case IDC_MOVIES_STOP: OnStop(); break;
        case IDC_MOVIES_CAPTURE: OnCapture(); break;
        default: break;
        }
        return 0;
    // The direction alone tells the page's two skin bars apart: the slider is the horizontal one,
    // the strip's bar the vertical one.
    case WM_SKIN_HSCROLL:
        OnSeek();
        return 0;
    case WM_SKIN_VSCROLL:
        m_strip.OnScroll();
        return 0;
    case WM_MOVIE_EVENT:
        OnMovieEvent(wParam);
        return 0;
    case WM_TIMER:
        if (wParam == kPositionTimer) {
            OnPositionTimer();
            return 0;
        }
        // Any other timer is left to the base class.
        break;
    case WM_CLOSE:
        // Ends the position ticks first; the base class then handles the close itself.
        KillTimer(kPositionTimer);
        break;
    case WM_NOTIFY: {
        const auto onSelect = [this](HTREEITEM item) { OnTreeSelChanged(item); };
        // An empty answer means the notification was not dealt with here, so it falls through to
        // the base class.
        if (const auto answer = CAlbumFolderTree::OnNotify(IDC_MOVIES_TREE, lParam, onSelect)) return *answer;
        break;
    }
    default:
        break;
    }
    return CPageDlg::WindowProc(message, wParam, lParam);
}
