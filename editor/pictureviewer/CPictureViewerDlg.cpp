/*
 * Lets the user browse picture folders through a tree, a large view and a scrolling grid of
 * thumbnails, and hands a double-clicked picture to the editor page. Slot k shows the path at
 * m_nFirst + k, so scrolling changes m_nFirst and moves pictures between slots. Worker threads
 * make the thumbnails and announce them with a posted message; the results are then taken and put
 * into slots on the window's own thread. OnInitDialog has to run first, since the other methods
 * index the slots it creates.
 */
#include "editor/pictureviewer/CPictureViewerDlg.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "editor/pagehost/EditorIds.h"
#include "editor/pagehost/PathMessage.h"
#include "editor/pictureviewer/PictureViewerTemplate.h"
#include "imaging/thumbnails/ThumbnailCache.h"
#include "imaging/thumbnails/ThumbnailLoader.h"
#include "imaging/view/LBitmapWindow.h"
#include "platform/core/DeviceContext.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/FolderListing.h"
#include "platform/resources/ResourceModule.h"
#include "resources/skins/KvRes2Ids.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoMessages.h"

using namespace platform;
using imaging::LBitmapWindow;

namespace {

// Posted by the thumbnail workers: results wait (this page's own number).
constexpr UINT WM_THUMBNAILS_READY = WM_USER + 3100;

constexpr int kPageStep = 4;
constexpr DWORD kViewStyle = 0x10000012;
constexpr RECT kLargeView{7, 10, 7 + 320, 10 + 240};
constexpr RECT kTreePlace{7, 272, 7 + 320, 272 + 244};
constexpr RECT kPathPlace{339, 10, 339 + 344, 10 + 22};
constexpr RECT kScrollPlace{655, 44, 655 + 15, 44 + 470};
// Marks that no frame is shown. WM_PAINT compares only the left edge, which for a real frame is at
// least 348.
constexpr RECT kNoFrame{-10, -10, -10, -10};
constexpr COLORREF kFrameColour = 0x0000FF;  // pure red

// Slots of 64 by 48 pixels at a pitch of 75 by 60, filled row by row: k equal to kColumns starts
// the second row at 350, 104.
RECT SlotPlace(int k) {
    const int x = 350 + 75 * (k % CPictureViewerDlg::kColumns);
    const int y = 44 + 60 * (k / CPictureViewerDlg::kColumns);
    return RECT{x, y, x + 64, y + 48};
}

// hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1 worker,
// and 16 cores into 4.
int WorkerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, 4u));
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whatever exists and is not a folder counts. A path that stat cannot reach is neither file nor
// folder, so OnTreeSelChanged ignores it.
bool IsFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace

CPictureViewerDlg::CPictureViewerDlg(const ResourcePack* skin, const ResourcePack* own)
    : CPageDlg(editor::PictureViewerTemplate()), m_pSkin(skin), m_pOwn(own) {}

CPictureViewerDlg::~CPictureViewerDlg() = default;

LBitmapWindow* CPictureViewerDlg::Slot(int k) const {
    return k >= 0 && k < static_cast<int>(m_slots.size()) ? m_slots[static_cast<std::size_t>(k)].get() : nullptr;
}

bool CPictureViewerDlg::OnInitDialog() {
    CPageDlg::OnInitDialog();
    SetPageBackground(LoadBitmap(m_pSkin, kivo::skin::kvres2::IDB_PAGE_PICTURES_BACKGROUND));

    m_tree.SubclassDlgItem(editor::IDC_PICTURES_TREE, this);
    m_albumTree.Init(m_tree, m_pOwn);
    m_albumTree.Rebuild(CAlbumFolderTree::PictureRoots(false));

    m_pLargeView = std::make_unique<LBitmapWindow>();
    m_pLargeView->CreateWnd(this, 0, kViewStyle, kLargeView.left, kLargeView.top, kLargeView.Width(), kLargeView.Height());
    for (int k = 0; k < kSlotCount; ++k) {
        auto slot = std::make_unique<LBitmapWindow>();
        const RECT place = SlotPlace(k);
        slot->CreateWnd(this, k + 1, kViewStyle, place.left, place.top, place.Width(), place.Height());
        m_slots.push_back(std::move(slot));
    }
    m_tree.MoveWindow(kTreePlace);

    // The loader gets a plain pointer to the cache, so the cache must outlive it.
    m_pCache = std::make_unique<imaging::thumbnails::ThumbnailCache>(imaging::thumbnails::ThumbnailCache::DefaultFolder());
    const HWND self = GetSafeHwnd();
    m_pLoader = std::make_unique<imaging::thumbnails::ThumbnailLoader>(m_pCache.get(), WorkerCount(), [this, self] {
        // The exchange lets only the first result since the last OnThumbnailsReady post a message,
        // so a burst of results does not flood the queue.
        if (!m_readyPosted.exchange(true)) platform::PostMessage(self, WM_THUMBNAILS_READY);
    });

    m_strCurrentFolder = GetPicturesFolder();
    // Comes after the loader is made, since LoadFolder returns early without one, and before the
    // scroll range, which needs Count().
    LoadFolder();

    m_scrollBar.SubclassDlgItem(editor::IDC_PICTURES_SCROLL, this);
    m_scrollBar.SetScrollRange(0, std::max(0, Count() - kSlotCount));
    m_scrollBar.m_nPageStep = kPageStep;
    m_scrollBar.MoveWindow(kScrollPlace);
    m_pathLabel.SubclassDlgItem(editor::IDC_PICTURES_PATH, this);
    m_pathLabel.SetTextColor(0xFFFFFF);
    m_pathLabel.MoveWindow(kPathPlace);
    return true;
}

void CPictureViewerDlg::LoadFolder() {
    m_paths.clear();
    for (const FolderEntry& entry : ListFolder(m_strCurrentFolder)) {
        if (!entry.isFolder) m_paths.push_back(m_strCurrentFolder + "/" + entry.name);
    }
    // m_failed runs parallel to m_paths and must be resized with it.
    m_failed.assign(m_paths.size(), false);
    m_loadErrors.clear();
    if (!m_pLoader) return;
    // The new generation number makes OnThumbnailsReady discard results still on their way from
    // the folder before.
    m_generation = m_pLoader->Open(m_paths, m_nFirst, kSlotCount);
}

void CPictureViewerDlg::ReloadFolder(bool rebuildTree) {
    for (const auto& slot : m_slots) slot->SetHandle(nullptr, true);
    // Has to precede LoadFolder, which passes m_nFirst to the loader as the first picture wanted.
    m_nFirst = 0;
    m_scrollBar.SetScrollPos(0);
    LoadFolder();
    m_scrollBar.SetScrollRange(0, std::max(0, Count() - kSlotCount));
    if (rebuildTree) m_albumTree.Rebuild(CAlbumFolderTree::PictureRoots(true));
    Invalidate();
}

// Going from first picture 4 to 5, picture 6 moves from slot 2 to slot 1. All kept pixels are
// gathered before any slot is written, because source and target slots overlap.
void CPictureViewerDlg::ShowFrom(int first) {
    // Thumbnails still on screen move to their new slots; the rest come
    // from the workers.
    std::vector<imaging::Pixels> kept(static_cast<std::size_t>(kSlotCount));
    for (int k = 0; k < kSlotCount; ++k) {
        const int index = m_nFirst + k;
        const int moved = index - first;
        if (moved >= 0 && moved < kSlotCount && m_slots[static_cast<std::size_t>(k)]->IsAllocated())
            kept[static_cast<std::size_t>(moved)] = m_slots[static_cast<std::size_t>(k)]->GetPixels();
    }
    m_nFirst = first;
    // The scroll range ends at Count() - kSlotCount, so slots are left over only when the folder
    // does not fill the page; those were emptied by ReloadFolder.
    for (int k = 0; k < kSlotCount && first + k < Count(); ++k) {
        LBitmapWindow& slot = *m_slots[static_cast<std::size_t>(k)];
        slot.SetPixels(std::move(kept[static_cast<std::size_t>(k)]));
        slot.SetZoomMode(imaging::kZoomOwnSize, true);
    }
    if (m_pLoader) m_pLoader->Want(m_nFirst, kSlotCount);
}

void CPictureViewerDlg::PlaceFrame() {
    InvalidateFrame();
    const int d = m_nSelected - m_nFirst;
    // A selection scrolled out of view loses its frame but stays in m_nSelected, so the frame
    // returns when it is scrolled back.
    if (m_nSelected < 0 || d < 0 || d >= kSlotCount) {
        m_rcFrame = kNoFrame;
        return;
    }
    const RECT slot = SlotPlace(d);
    // For slot 0 this is 348, 42, 414, 92. WM_PAINT adds 1 to right and bottom, so those lines
    // fall on the first pixels outside the picture.
    m_rcFrame = RECT{slot.left - 2, slot.top - 2, slot.right, slot.bottom};
    InvalidateFrame();
}

void CPictureViewerDlg::InvalidateFrame() {
    // The frame is thin; the whole page repaints cheaply from its background.
    Invalidate();
}

void CPictureViewerDlg::ShowLarge(const std::string& path) {
    m_strCurrentPath = path;
    m_pathLabel.SetWindowText(path);
    m_pLargeView->Load(path, 0, imaging::kOrderBgrOrGray, nullptr, nullptr);
    m_pLargeView->SetZoomMode(imaging::kZoomOwnSize, true);
}

void CPictureViewerDlg::OnSlotDown(int k) {
    // Testing k alone is enough: m_nFirst is above 0 only when the pictures fill every slot.
    if (k >= Count()) return;
    ShowLarge(PathOf(m_nFirst + k));
    m_nSelected = m_scrollBar.GetScrollPos() + k;
    PlaceFrame();
}

void CPictureViewerDlg::HandOver() {
    Window* parent = GetParent();
    if (!parent) return;
    const std::string path = m_strCurrentPath;  // the sends may change the current path
    // The editor page gets the path first and is shown after. Sends return only when handled, so
    // the local string lives long enough.
    SendPathMessage(*parent, WM_EDIT_PICTURE, path);
    parent->SendMessage(WM_SHOW_PAGE, editor::kPageIndexEdit, 0);
}

// The first press of the double click has already gone through OnSlotDown, which loaded the large
// view, so only the path is set again here.
void CPictureViewerDlg::OnSlotDoubleClick(int k) {
    if (k >= Count()) return;
    m_strCurrentPath = PathOf(m_nFirst + k);
    m_pathLabel.SetWindowText(m_strCurrentPath);
    HandOver();
}

void CPictureViewerDlg::OnLargeViewDoubleClick() {
    // An empty label means that no picture has been chosen yet.
    if (m_pathLabel.GetWindowText().empty()) return;
    HandOver();
}

void CPictureViewerDlg::OnTreeSelChanged(HTREEITEM item) {
    if (!item) return;
    const std::string path = m_albumTree.FullPath(item);
    if (IsFolder(path)) {
        m_strCurrentFolder = path;
        // The tree is kept: rebuilding it here would happen inside its own selection notice.
        ReloadFolder(false);
    } else if (IsFile(path)) {
        ShowLarge(path);
    }
}

// Returns the slot number, -1 for the large view and -2 for any other window.
int CPictureViewerDlg::SlotFromHandle(HWND hwnd) const {
    if (hwnd == 0) return -2;
    if (m_pLargeView && hwnd == m_pLargeView->GetBitmapWnd()) return -1;
    for (int k = 0; k < static_cast<int>(m_slots.size()); ++k) {
        if (m_slots[static_cast<std::size_t>(k)]->GetBitmapWnd() == hwnd) return k;
    }
    return -2;
}

// Mouse messages go to the child views, so the page catches them here before dispatch and then
// still passes them on.
bool CPictureViewerDlg::PreTranslateMessage(MSG& msg) {
    if (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK) {
        const int k = SlotFromHandle(msg.hwnd);
        if (msg.message == WM_LBUTTONDOWN && k >= 0) OnSlotDown(k);
        if (msg.message == WM_LBUTTONDBLCLK && k >= 0) OnSlotDoubleClick(k);
        if (msg.message == WM_LBUTTONDBLCLK && k == -1) OnLargeViewDoubleClick();
    }
    return CPageDlg::PreTranslateMessage(msg);
}

int CPictureViewerDlg::ThumbnailsPending() const {
    int pending = 0;
    for (int k = 0; k < kSlotCount && m_nFirst + k < Count(); ++k) {
        // A failed picture never fills its slot; without m_failed it would count as pending for
        // good.
        if (!m_slots[static_cast<std::size_t>(k)]->IsAllocated() && !m_failed[static_cast<std::size_t>(m_nFirst + k)])
            ++pending;
    }
    return pending;
}

int CPictureViewerDlg::IndexedCount() const { return m_pLoader ? m_pLoader->IndexedCount() : 0; }

void CPictureViewerDlg::OnThumbnailsReady() {
    // Cleared before the results are taken: one that arrives in between posts a new message.
    // Clearing it afterwards could leave that result waiting unannounced.
    m_readyPosted = false;
    if (!m_pLoader) return;
    for (auto& result : m_pLoader->TakeResults()) {
        if (result.generation != m_generation || result.index >= Count()) continue;
        if (result.code < 1) {
            m_failed[static_cast<std::size_t>(result.index)] = true;
            m_loadErrors.push_back(LoadError{PathOf(result.index), result.code});
            continue;
        }
        const int k = result.index - m_nFirst;
        // The page has scrolled past this picture, so its pixels are dropped; ShowFrom asks for it
        // again when it comes back into view.
        if (k < 0 || k >= kSlotCount) continue;
        LBitmapWindow& slot = *m_slots[static_cast<std::size_t>(k)];
        slot.SetPixels(std::move(result.pixels));
        slot.SetZoomMode(imaging::kZoomOwnSize, true);
    }
    ShowLoadErrors();
}

void CPictureViewerDlg::ShowLoadErrors() {
    // One box at a time: results that come while a box is open wait for it.
    if (m_bShowingBox) return;
    m_bShowingBox = true;
    while (!m_loadErrors.empty()) {
        // Copied and removed before the box opens, because a folder change meanwhile may clear the
        // queue.
        const LoadError error = m_loadErrors.front();
        m_loadErrors.pop_front();
        char text[1200];
        // A very long path is cut to fit the buffer, and the text is still terminated.
        std::snprintf(text, sizeof text, "Image[%s] Load : Code[%d]", error.path.c_str(), error.code);
        MessageBox(GetSafeHwnd(), text, editor::kEditorCaption, MB_OK);
    }
    m_bShowingBox = false;
}

LRESULT CPictureViewerDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_THUMBNAILS_READY:
        OnThumbnailsReady();
        return 0;
    case WM_SKIN_VSCROLL:
        // ShowFrom updates m_nFirst, from which PlaceFrame works out the slot, so the order
        // matters.
        ShowFrom(m_scrollBar.GetScrollPos());
        PlaceFrame();
        return 0;
    case WM_NOTIFY: {
        const auto onSelect = [this](HTREEITEM item) { OnTreeSelChanged(item); };
        // An empty answer means the notice was not dealt with there, and it goes on to the base
        // class.
        if (const auto answer = CAlbumFolderTree::OnNotify(editor::IDC_PICTURES_TREE, lParam, onSelect)) return *answer;
        break;
    }
    case WM_PAINT:
        if (wParam != 0 && m_rcFrame.left != kNoFrame.left) {
            // The base class paints first, or its background would cover the frame. A nonzero
            // wParam carries the device context to draw on.
            const LRESULT result = CPageDlg::WindowProc(message, wParam, lParam);
            // The outline runs through the four corners, right and bottom included.
            const RECT outline{m_rcFrame.left, m_rcFrame.top, m_rcFrame.right + 1, m_rcFrame.bottom + 1};
            reinterpret_cast<DeviceContext*>(wParam)->FrameRect(outline, kFrameColour, 1);
            return result;
        }
        break;
    default:
        break;
    }
    return CPageDlg::WindowProc(message, wParam, lParam);
}
