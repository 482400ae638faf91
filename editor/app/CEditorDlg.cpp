/*
 * One table, kButtonRows, drives the window: a click arrives as WM_STATIC_LBUTTONUP with a control
 * id, RowOf finds its row, and the row leads to SelectPage or to minimise or close. m_buttons,
 * m_looks and m_lookIds run parallel to that table, so one row number serves all four. Callers
 * name a page by its index in kPageOrder, while m_nCurrentPage holds the page's id and
 * CurrentIndex translates back. OnInitDialog sets up buttons and title before the first
 * SelectPage, which changes both. The hidden pages come one a timer tick, or together when a page
 * or picture is asked for sooner.
 */
#include "editor/app/CEditorDlg.h"

#include <QIcon>
#include <QPixmap>
#include <algorithm>

#include "editor/app/EditorPages.h"
#include "editor/app/EditorTemplates.h"
#include "editor/pagehost/PathMessage.h"
#include "editor/pagehost/SkinButtonSetup.h"
#include "platform/core/SystemMetrics.h"
#include "platform/shell/Shell.h"
#include "resources/skins/KivoEditIds.h"
#include "resources/skins/KvRes2Ids.h"
#include "toolkit/AfterFirstPaint.h"
#include "toolkit/BitmapToRegion.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoMessages.h"

using namespace platform;
using namespace editor;
namespace ids = kivo::skin::kvres2;

namespace {

constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr int kNoPage = -1;
// Makes the hidden pages after the first paint, one a tick.
constexpr UINT_PTR kHiddenPageTimer = 1;

struct ButtonRow {
    int id;
    const char* tip;
    int normal, hover, pressed;
    POINT at;
    // The page's place in kPageOrder, not this row's own place: the pictures button is row 0 while
    // its title stands at index 3 of kTitles.
    int pageIndex;  // kNoPage: a window button
};

// The seven buttons in the order they are set up.
constexpr ButtonRow kButtonRows[] = {
    {IDC_PAGE_PICTURES, "사진보기", ids::IDB_PAGE_PICTURES_NORMAL, ids::IDB_PAGE_PICTURES_HOVER,
     ids::IDB_PAGE_PICTURES_SELECTED, {10, 54}, kPageIndexPictures},
    {IDC_PAGE_EDIT, "편집", ids::IDB_PAGE_EDIT_NORMAL, ids::IDB_PAGE_EDIT_HOVER, ids::IDB_PAGE_EDIT_SELECTED,
     {87, 54}, kPageIndexEdit},
    {IDC_PAGE_MOVIES, "동영상 보기", ids::IDB_PAGE_MOVIES_NORMAL, ids::IDB_PAGE_MOVIES_HOVER,
     ids::IDB_PAGE_MOVIES_SELECTED, {159, 54}, kPageIndexMovies},
    {IDC_PAGE_MAIL, "비디오 메일", ids::IDB_PAGE_MAIL_NORMAL, ids::IDB_PAGE_MAIL_HOVER, ids::IDB_PAGE_MAIL_SELECTED,
     {259, 54}, kPageIndexMail},
    {IDC_PAGE_SHARE, "공유", ids::IDB_PAGE_SHARE_NORMAL, ids::IDB_PAGE_SHARE_HOVER, ids::IDB_PAGE_SHARE_SELECTED,
     {310, 54}, kPageIndexShare},
    {IDC_EDITOR_MINIMISE, "최소화", ids::IDB_EDITOR_MINIMISE_NORMAL, ids::IDB_EDITOR_MINIMISE_HOVER,
     ids::IDB_EDITOR_MINIMISE_PRESSED, {641, 8}, kNoPage},
    {IDC_EDITOR_CLOSE, "종료", ids::IDB_CLOSE_NORMAL, ids::IDB_CLOSE_HOVER, ids::IDB_CLOSE_PRESSED, {668, 8}, kNoPage},
};

// Page index to title bitmap.
constexpr int kTitles[] = {ids::IDB_TITLE_EDIT, ids::IDB_TITLE_MAIL, ids::IDB_TITLE_SHARE, ids::IDB_TITLE_PICTURES,
                           ids::IDB_TITLE_MOVIES};
// The title's right edge and top, and the pages' place.
constexpr int kTitleRight = 685;
constexpr int kTitleTop = 49;
constexpr POINT kPagePlace{5, 86};

// Which pages re-read their folders: pictures changed (wParam 0) or movies.
constexpr int kPictureReaders[] = {IDD_PAGE_PICTURES, IDD_PAGE_EDIT, IDD_PAGE_MAIL};
// The mail page stands in both lists, so it re-reads on either kind of change.
constexpr int kMovieReaders[] = {IDD_PAGE_MOVIES, IDD_PAGE_MAIL};

int RowOf(int id) {
    for (std::size_t i = 0; i < std::size(kButtonRows); ++i)
        if (kButtonRows[i].id == id) return static_cast<int>(i);
    return -1;
}

int RowOfPage(int index) {
    for (std::size_t i = 0; i < std::size(kButtonRows); ++i)
        if (kButtonRows[i].pageIndex == index) return static_cast<int>(i);
    return -1;
}

}  // namespace

CEditorDlg::CEditorDlg(const ResourcePack* skin, const ResourcePack* own, EditorSettings settings)
    : CPageHostDlg(kEditorTemplate, IDC_PAGE_PLACEHOLDER),
      m_pSkin(skin),
      m_pOwn(own),
      m_settings(std::move(settings)) {
    m_icon = m_pOwn ? m_pOwn->LoadBitmap(kivo::skin::kivoedit::IDI_EDITOR_PROGRAM) : nullptr;
}

// Destroyed here, while the buttons and their bitmaps still exist; by the time the base destructor
// runs, this class's members are gone.
CEditorDlg::~CEditorDlg() { DestroyWindow(); }

std::string CEditorDlg::HelpTopicPath() { return GetHelpFolder() + "/KivoEditHelp/화면설명.htm"; }

// Gives null without a skin pack, so whoever takes the result has to cope with a missing bitmap.
BitmapPtr CEditorDlg::Load(int id) const { return m_pSkin ? m_pSkin->LoadBitmap(id) : nullptr; }

// Before the first selection m_nCurrentPage is 0, which is no page's id, so the search ends at -1.
int CEditorDlg::CurrentIndex() const {
    for (std::size_t i = 0; i < kPageOrder.size(); ++i)
        if (kPageOrder[i] == m_nCurrentPage) return static_cast<int>(i);
    return -1;
}

CSkinButton* CEditorDlg::Button(int id) {
    const int row = RowOf(id);
    return row < 0 ? nullptr : &m_buttons[static_cast<std::size_t>(row)];
}

// Compares the handle shown now with the bitmaps held here. For the selected page's button the
// normal look matches, and SetLooks has set that look's id to the selected picture: with the
// pictures page open the answer is IDB_PAGE_PICTURES_SELECTED.
int CEditorDlg::ShownLook(int id) {
    if (id == IDC_PAGE_TITLE) {
        const HBITMAP shown = m_title.Widget() ? m_title.GetBitmap() : nullptr;
        for (std::size_t i = 0; i < m_titles.size(); ++i)
            if (shown && shown == m_titles[i].get()) return kTitles[i];
        return 0;
    }
    const int row = RowOf(id);
    if (row < 0 || !m_buttons[static_cast<std::size_t>(row)].Widget()) return 0;
    const SkinButtonLooks& looks = m_looks[static_cast<std::size_t>(row)];
    const LookIds& lookIds = m_lookIds[static_cast<std::size_t>(row)];
    const HBITMAP shown = m_buttons[static_cast<std::size_t>(row)].GetBitmap();
    if (!shown) return 0;
    if (shown == looks.normal.get()) return lookIds.normal;
    if (shown == looks.hover.get()) return lookIds.hover;
    if (shown == looks.pressed.get()) return lookIds.pressed;
    return 0;
}

bool CEditorDlg::OnInitDialog() {
    CPageHostDlg::OnInitDialog();
    if (m_icon && Widget()) Widget()->setWindowIcon(QIcon(QPixmap::fromImage(m_icon->Image())));
    SetWindowText(kEditorCaption);
    SetSkin(Load(ids::IDB_EDITOR_BACKGROUND), SkinShape::CaptionedRegionSize);
    // Comes after SetSkin, since the skin decides the size that is centred.
    CentreOnWorkArea();
    // The main window moves itself: the home-page link must not start a move.
    SetDragByBody(false);
    for (std::size_t i = 0; i < m_titles.size(); ++i) m_titles[i] = Load(kTitles[i]);
    SetUpButtons();
    // Bound before SelectPage below, because ShowTitle does nothing while the title has no widget.
    m_title.SubclassDlgItem(IDC_PAGE_TITLE, this);
    if (Window* placeholder = GetDlgItem(IDC_PAGE_PLACEHOLDER)) {
        const RECT size = placeholder->GetClientRect();
        // Only the place changes; the template's size is kept. This is done before the first page
        // is added.
        placeholder->MoveWindow(kPagePlace.x, kPagePlace.y, size.Width(), size.Height());
    }
    // Only the page that shows is made before the first paint; the hidden
    // ones (their skins to decode, folders to read, PeerAlbum to start)
    // follow once this window is on the screen, one an event loop turn, so
    // that input waits for one page at most.
    AddPage(kPageOrder[kPageIndexPictures]);
    // Needs the page added just above: if FindPage missed it, SelectPage would make all the hidden
    // pages at once, before the first paint.
    SelectPage(kPageIndexPictures);
    AfterFirstPaint(*this, [this] { SetTimer(kHiddenPageTimer, 0); });
    return true;
}

// Skips pages that exist, so it may run at any point of the timer's work; the next tick then finds
// nothing missing and stops the timer.
void CEditorDlg::MakeHiddenPages() {
    for (const int page : kPageOrder)
        if (!FindPage(page)) AddPage(page);
}

bool CEditorDlg::MakeNextHiddenPage() {
    const auto missing = std::find_if(kPageOrder.begin(), kPageOrder.end(), [this](int page) { return !FindPage(page); });
    return missing != kPageOrder.end() && AddPage(*missing);
}

// Where a dialog without an owner is placed: in the middle of the work area,
// its top-left corner kept on it when the window is larger. Left alone, the
// frameless window stays where the skin's resize put it, the screen's corner.
void CEditorDlg::CentreOnWorkArea() {
    const RECT work = GetWorkArea();
    const RECT rect = GetWindowRect();
    // In a work area from 0 to 1024, a window 800 wide goes to (1024 - 800) / 2 = 112; one 1200
    // wide would go to -88, and max brings it back to 0.
    MoveWindow(std::max(work.left, work.left + (work.Width() - rect.Width()) / 2),
               std::max(work.top, work.top + (work.Height() - rect.Height()) / 2), rect.Width(), rect.Height());
}

void CEditorDlg::SetUpButtons() {
    for (std::size_t i = 0; i < std::size(kButtonRows); ++i) {
        const ButtonRow& row = kButtonRows[i];
        SetUpSkinButton(m_buttons[i], m_looks[i], m_pSkin, *this,
                        SkinButtonRow{row.id, row.tip, row.normal, row.hover, row.pressed, row.at});
        // ShownLook answers from these ids, so they must change together with the bitmaps, as
        // SetLooks does. The pressed id stays as set here.
        m_lookIds[i] = LookIds{row.normal, row.hover, row.pressed};
    }
}

// Gives a button new normal and hover looks, loaded afresh; the old ones go.
void CEditorDlg::SetLooks(std::size_t row, int normalId, int hoverId) {
    CSkinButton& button = m_buttons[row];
    SkinButtonLooks& looks = m_looks[row];
    if (!button.Widget()) return;
    BitmapPtr normal = Load(normalId);
    BitmapPtr hover = Load(hoverId);
    // The button is given plain pointers, so it has to switch to the new bitmaps before the moves
    // below release the old ones. The pressed look is left alone.
    button.SetNormalBitmap(normal.get());
    button.SetHoverBitmap(hover.get());
    looks.normal = std::move(normal);
    looks.hover = std::move(hover);
    m_lookIds[row].normal = normalId;
    m_lookIds[row].hover = hoverId;
    button.Enable(1);
}

// An index outside kPageOrder is ignored; WM_SHOW_PAGE passes its wParam on unchecked and relies
// on this.
void CEditorDlg::SelectPage(int index) {
    if (index < 0 || index >= static_cast<int>(kPageOrder.size())) return;
    // CurrentIndex still names the old page here. Once m_nCurrentPage is overwritten below, the
    // button to put back to its normal looks could no longer be found.
    if (const int old = RowOfPage(CurrentIndex()); old >= 0) {
        const ButtonRow& row = kButtonRows[static_cast<std::size_t>(old)];
        SetLooks(static_cast<std::size_t>(old), row.normal, row.hover);
    }
    if (const int next = RowOfPage(index); next >= 0) {
        const ButtonRow& row = kButtonRows[static_cast<std::size_t>(next)];
        // The pressed picture serves as normal and hover look alike, so the selected button does
        // not change under the pointer.
        SetLooks(static_cast<std::size_t>(next), row.pressed, row.pressed);
    }
    m_nCurrentPage = kPageOrder[static_cast<std::size_t>(index)];
    // Chosen before the hidden pages' turn came: they are made now.
    if (!FindPage(m_nCurrentPage)) MakeHiddenPages();
    ShowPage(m_nCurrentPage);
    ShowTitle(index);
}

void CEditorDlg::ShowTitle(int index) {
    if (!m_title.Widget()) return;
    const Bitmap* title = m_titles[static_cast<std::size_t>(index)].get();
    m_title.SetBitmap(const_cast<Bitmap*>(title));
    if (!title) return;
    // Aligned at the right: a title 120 wide starts at 685 - 120 = 565. Without a bitmap the title
    // keeps its last place and shape.
    m_title.MoveWindow(kTitleRight - title->Width(), kTitleTop, title->Width(), title->Height());
    // The title's rounded corners are cut like the buttons' shapes.
    m_title.SetWindowRgn(BitmapToRegion(title, kSkinKeyColor, kSkinKeyTolerance));
}

std::unique_ptr<CPageDlg> CEditorDlg::CreatePage(int id) { return MakeEditorPage(id, m_pSkin, m_pOwn); }

bool CEditorDlg::PreTranslateMessage(MSG& msg) {
    if (msg.message == WM_KEYDOWN) {
        // Escape never closes the main window; F1 opens the help.
        if (msg.wParam == VK_ESCAPE) return true;
        if (msg.wParam == VK_F1) {
            // Goes through WM_HELP so that the help is opened in one place, in WindowProc.
            SendMessage(WM_HELP, 0, 0);
            return true;
        }
    }
    return CPageHostDlg::PreTranslateMessage(msg);
}

LRESULT CEditorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Worked out for every message, but only the mouse cases may use it; in the others lParam is
    // no position.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_QUERYDRAGICON: return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(point); return 0;
    case WM_MOUSEMOVE: OnMouseMove(point); return 0;
    case WM_LBUTTONUP: OnLButtonUp(point); return 0;
    case WM_HELP: ShellOpen(HelpTopicPath()); return 0;
    case WM_STATIC_LBUTTONUP: OnStaticLButtonUp(static_cast<int>(wParam)); return 0;
    case WM_FOLDERS_CHANGED: OnFoldersChanged(wParam); return 0;
    case WM_SHOW_PAGE:
        if (static_cast<int>(wParam) != CurrentIndex()) SelectPage(static_cast<int>(wParam));
        return 0;
    case WM_EDIT_PICTURE:
        // The edit page may not have been made yet, and FindPage would then drop the picture. The
        // page is handed the path without being brought to the front.
        MakeHiddenPages();
        if (const std::string* path = HandedPath(lParam))
            if (CPageDlg* page = FindPage(IDD_PAGE_EDIT)) page->EditPicture(*path);
        return 0;
    case WM_NEW_PICTURE_FOLDER:
        // Makes no pages first: the pictures page is added in OnInitDialog.
        if (const std::string* path = HandedPath(lParam))
            if (CPageDlg* page = FindPage(IDD_PAGE_PICTURES)) page->NewPictureFolder(*path);
        return 0;
    // The close button and the screenshot run both end the dialog through this message; OnOK and
    // OnCancel are empty and end nothing.
    case WM_CLOSE: EndDialog(IDOK); return 0;
    case WM_TIMER:
        if (wParam != kHiddenPageTimer) return CPageHostDlg::WindowProc(message, wParam, lParam);
        // A page that cannot be made stops the timer too, instead of being tried at every tick;
        // choosing a missing page later tries again through SelectPage.
        if (!MakeNextHiddenPage()) KillTimer(kHiddenPageTimer);
        return 0;
    default: return CPageHostDlg::WindowProc(message, wParam, lParam);
    }
}

void CEditorDlg::OnStaticLButtonUp(int id) {
    const int row = RowOf(id);
    if (row < 0) return;
    const int page = kButtonRows[static_cast<std::size_t>(row)].pageIndex;
    if (page != kNoPage) {
        // A click on the current page's button reloads nothing.
        if (page != CurrentIndex()) SelectPage(page);
    } else if (id == IDC_EDITOR_MINIMISE) {
        ShowWindow(SW_MINIMIZE);
    } else if (id == IDC_EDITOR_CLOSE) {
        SendMessage(WM_CLOSE);
    }
}

// Any value but 0 means movies. Pages not made yet are passed over.
void CEditorDlg::OnFoldersChanged(WPARAM which) {
    auto reread = [this](const auto& pages) {
        for (const int id : pages)
            if (CPageDlg* page = FindPage(id)) page->RereadFolders();
    };
    if (which == 0) reread(kPictureReaders);
    else reread(kMovieReaders);
}

void CEditorDlg::OnLButtonDown(POINT point) {
    // Tested before the drag begins: m_bDragging stays 0, so the moves and the release that follow
    // a click on the link do nothing.
    if (kHomePageRect.Contains(point)) {
        ShellOpen(m_settings.homePage);
        return;
    }
    m_dragStart = point;
    m_bDragging = 1;
    // Keeps the moves and the release coming here when the pointer leaves the window; OnLButtonUp
    // gives the capture back.
    SetCapture();
}

void CEditorDlg::OnMouseMove(POINT point) {
    if (!m_bDragging) return;
    const RECT rect = GetWindowRect();
    // The point is relative to the window, which moves along, so m_dragStart stays fixed. Pressed
    // at x 100 with the window's left at 300, a pointer now at 115 moves the left to 315, and the
    // pointer is over 100 again.
    MoveWindow(rect.left + point.x - m_dragStart.x, rect.top + point.y - m_dragStart.y, rect.Width(), rect.Height());
}

void CEditorDlg::OnLButtonUp(POINT point) {
    if (!m_bDragging) return;
    // Takes in the last stretch up to the release point; it must come before the flag is cleared,
    // or OnMouseMove would return at once.
    OnMouseMove(point);
    m_bDragging = 0;
    ReleaseCapture();
}
