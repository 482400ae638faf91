#pragma once
// The movie viewer page (page 140): the movie folder as a fully opened
// tree, a 320 x 240 player with Play/Pause, Stop and a position slider,
// and Capture, which keeps exactly the frame at the slider's position in a
// strip of 15 thumbnails. A double click on a thumbnail opens the capture
// save window on it, proposing the name Kivo<n> (n: the capture's index).
//
// A movie opens from the tree (a file that is not a movie just empties the
// player and the slider, without a word) or from the file chooser (the
// picture library's error box says why it failed). Timer 10 moves the
// slider with play every 500 ms; dragging the slider seeks, also while
// playing; Play at the end starts from the first frame. User-interface
// thread; the movie's end arrives as WM_MOVIE_EVENT from its movie object.
#include <array>
#include <memory>
#include <string>

#include "editor/album/CAlbumFolderTree.h"
#include "editor/movie/CMovieObject.h"
#include "editor/movieviewer/CCaptureStrip.h"
#include "editor/pagehost/CPageDlg.h"
#include "editor/pagehost/SkinButtonSetup.h"
#include "platform/core/Static.h"
#include "platform/core/TreeView.h"
#include "toolkit/SkinButton.h"
#include "toolkit/SkinScrollBar.h"

namespace platform {
class ResourcePack;
}
class CCaptureSaveDlg;

class CMovieViewerDlg : public CPageDlg {
public:
    static constexpr platform::UINT_PTR kPositionTimer = 10;
    static constexpr platform::UINT kPositionPeriodMs = 500;

    // skin: the KvRes2 pack (background, buttons, capture save window);
    // own: the editor's own pack (tree icons). Not owned; either may be null;
    // both must outlive the page.
    CMovieViewerDlg(const platform::ResourcePack* skin, const platform::ResourcePack* own);
    ~CMovieViewerDlg() override;  // stops and frees the movie

    // Deletes every tree item and builds the tree again, fully opened.
    void RebuildMovieTree();
    void RereadFolders() override { RebuildMovieTree(); }

    // State, for the tests.
    editor::CMovieObject& Movie() { return m_movie; }
    bool IsLoaded() const { return m_bLoaded; }
    int EndPosition() const { return m_nEnd; }
    bool ShowsPauseLook() const { return m_bPauseLook; }
    const std::string& PathText() const { return m_strPath; }
    CSkinScrollBar& Slider() { return m_slider; }
    CCaptureStrip& Strip() { return m_strip; }
    CSkinButton& Button(int id);
    platform::TreeCtrl& Tree() { return m_tree; }
    const CAlbumFolderTree& AlbumTree() const { return m_albumTree; }
    CCaptureSaveDlg* SaveWindow() const { return m_pSaveWindow.get(); }

protected:
    bool OnInitDialog() override;
    bool PreTranslateMessage(platform::MSG& msg) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    enum ButtonIndex { kOpen, kPlay, kStop, kCapture, kButtonCount };

    void OnTreeSelChanged(platform::HTREEITEM item);
    void OnOpenFile();
    void FreeMovie();
    bool SetUpPlayer();
    void EmptySlider();
    void OnPlayPause();
    void OnStop();
    void OnCapture();
    void OnSeek();
    void OnPositionTimer();
    void OnMovieEvent(platform::WPARAM code);
    void OnSlotDoubleClick(int k);
    void SetPlayLook(bool pause);
    void ShowPath(const std::string& path);

    const platform::ResourcePack* m_pSkin;
    const platform::ResourcePack* m_pOwn;
    platform::TreeCtrl m_tree;
    CAlbumFolderTree m_albumTree;
    platform::Static m_pathLabel;
    platform::Static m_videoArea;
    CSkinScrollBar m_slider;
    std::array<CSkinButton, kButtonCount> m_buttons;
    std::array<SkinButtonLooks, kButtonCount> m_looks;
    CCaptureStrip m_strip;
    std::unique_ptr<CCaptureSaveDlg> m_pSaveWindow;
    std::string m_strPath;

    bool m_bLoaded = false;  // a movie and its player window: Capture works
    bool m_bPauseLook = false;
    int m_nStart = 0;
    int m_nCurrent = 0;
    int m_nEnd = 0;
    editor::CMovieObject m_movie;  // last: stopped before the windows it paints go
};
