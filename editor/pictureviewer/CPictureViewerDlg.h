#pragma once
// The picture viewer page (page 138, the page the editor starts on): the
// album folder tree of the pictures and surveillance folders, a large view,
// and a grid of 32 thumbnails of the current folder's files (4 columns, 8
// rows) with a skin scroll bar that moves it a row a page step. A click on
// a thumbnail shows the picture large under a red frame that follows it
// while scrolling; a double click on a thumbnail or on the large view hands
// the picture to the picture editor page.
//
// Every file of the folder keeps its place in the grid (sorted as
// ListFolder sorts), but only the thumbnails on screen are kept in memory:
// they come from the shared thumbnail cache or are decoded reduced on
// worker threads, the ones on screen first; the others are checked once in
// the background. A file that is not a picture gets the load-error box once
// and an empty slot. The large view and the hand-over read the file itself.
// User-interface thread.
#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "editor/album/CAlbumFolderTree.h"
#include "editor/pagehost/CPageDlg.h"
#include "platform/core/Static.h"
#include "platform/core/TreeView.h"
#include "toolkit/SkinScrollBar.h"

namespace platform {
class ResourcePack;
}
namespace imaging {
class LBitmapWindow;
}
namespace imaging::thumbnails {
class ThumbnailCache;
class ThumbnailLoader;
}  // namespace imaging::thumbnails

class CPictureViewerDlg : public CPageDlg {
public:
    static constexpr int kSlotCount = 32;
    static constexpr int kColumns = 4;

    // skin: the KvRes2 pack (background 13108); own: the editor's own pack
    // (tree icons). Not owned; either may be null; both must outlive the page.
    CPictureViewerDlg(const platform::ResourcePack* skin, const platform::ResourcePack* own);
    ~CPictureViewerDlg() override;

    // Re-reads the current folder from its start; rebuildTree also rebuilds
    // the tree (roots "Pictures" and "Cctv"). The selection, the frame and
    // the large view stay as they were.
    void ReloadFolder(bool rebuildTree);
    void RereadFolders() override { ReloadFolder(true); }

    // State, for the main window's tests and the end-to-end checks.
    const std::string& CurrentFolder() const { return m_strCurrentFolder; }
    const std::string& CurrentPath() const { return m_strCurrentPath; }
    int Count() const { return static_cast<int>(m_paths.size()); }
    int First() const { return m_nFirst; }
    int SelectedIndex() const { return m_nSelected; }
    const platform::RECT& Frame() const { return m_rcFrame; }
    const std::string& PathOf(int index) const { return m_paths[static_cast<std::size_t>(index)]; }
    imaging::LBitmapWindow* Slot(int k) const;
    imaging::LBitmapWindow* LargeView() const { return m_pLargeView.get(); }
    CSkinScrollBar& ScrollBar() { return m_scrollBar; }
    platform::TreeCtrl& Tree() { return m_tree; }
    const CAlbumFolderTree& AlbumTree() const { return m_albumTree; }
    // Slots on screen that show a file whose thumbnail has not come yet
    // (files found bad do not count).
    int ThumbnailsPending() const;
    // Files of the folder checked so far by the thumbnail workers.
    int IndexedCount() const;

protected:
    bool OnInitDialog() override;
    bool PreTranslateMessage(platform::MSG& msg) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void LoadFolder();
    void ShowFrom(int first);
    void PlaceFrame();
    void InvalidateFrame();
    void OnSlotDown(int k);
    void OnSlotDoubleClick(int k);
    void OnLargeViewDoubleClick();
    void ShowLarge(const std::string& path);
    void HandOver();
    void OnTreeSelChanged(platform::HTREEITEM item);
    void OnThumbnailsReady();
    void ShowLoadErrors();
    int SlotFromHandle(platform::HWND hwnd) const;

    const platform::ResourcePack* m_pSkin;
    const platform::ResourcePack* m_pOwn;
    platform::TreeCtrl m_tree;
    CAlbumFolderTree m_albumTree;
    platform::Static m_pathLabel;
    CSkinScrollBar m_scrollBar;
    std::unique_ptr<imaging::LBitmapWindow> m_pLargeView;
    std::vector<std::unique_ptr<imaging::LBitmapWindow>> m_slots;

    std::string m_strCurrentFolder;
    std::string m_strCurrentPath;
    std::vector<std::string> m_paths;
    std::vector<bool> m_failed;  // a file found not to be a picture
    int m_nFirst = 0;
    int m_nSelected = -1;
    platform::RECT m_rcFrame{-10, -10, -10, -10};

    struct LoadError {
        std::string path;
        int code = 0;
    };
    std::deque<LoadError> m_loadErrors;  // boxes still to show
    bool m_bShowingBox = false;

    std::unique_ptr<imaging::thumbnails::ThumbnailCache> m_pCache;
    std::atomic<bool> m_readyPosted{false};
    std::uint64_t m_generation = 0;
    std::unique_ptr<imaging::thumbnails::ThumbnailLoader> m_pLoader;  // last: its workers stop first
};
