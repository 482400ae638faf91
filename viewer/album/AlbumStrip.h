#pragma once
// The viewer's still-picture album: every picture taken during this run, in
// capture order, shown in a strip of fifteen thumbnail views (three rows of
// five) with the vertical skin scroll bar 1001 of the main window. A click
// selects a view (a red frame the main window paints), a double click opens
// the picture at its own size in CPictureViewDlg, from which it is saved;
// Save All writes every picture as a numbered JPEG. After pictures have been
// written the editor is told to re-read its folders. The album lives in
// memory only. User-interface thread only.
#include <memory>
#include <string>
#include <vector>

#include "imaging/LBitmapBase.h"
#include "platform/core/Messages.h"
#include "platform/core/WinTypes.h"
#include "toolkit/SkinScrollBar.h"

namespace platform {
class ResourcePack;
class Window;
}  // namespace platform

namespace imaging {
class LBitmapWindow;
}

class CPictureViewDlg;

class CAlbumStrip {
public:
    static constexpr int kViewCount = 15;
    static constexpr int kScrollBarId = 1001;

    // mainWindow: the viewer's main window (its template holds scroll bar
    // control 1001); it must outlive the strip. skin: the KvRes pack, not
    // owned, may be null (the picture view is then drawn without bitmaps).
    CAlbumStrip(platform::Window& mainWindow, const platform::ResourcePack* skin);
    // Destroys the views and the picture view window; the pictures go with it.
    ~CAlbumStrip();
    CAlbumStrip(const CAlbumStrip&) = delete;
    CAlbumStrip& operator=(const CAlbumStrip&) = delete;

    // The layout step, once the main window exists: the 15 thumbnail views
    // (ids 0..14), scroll bar 1001 bound, placed and given the page step 5,
    // the hidden CPictureViewDlg. Pictures added before are shown in album
    // order. A second call does nothing.
    void Layout();
    // A still frame (width × height × 3 bytes, bottom-up BGR rows of exactly
    // width × 3 bytes) becomes a picture and is added, with no stamp. A frame
    // that is null or has a width or height below 1 is ignored; the caller
    // must pass the whole frame (its length cannot be checked here).
    void AddFrame(const unsigned char* frame, int width, int height);
    // Adds a picture (ownership taken; null is ignored): the strip then shows
    // the newest pictures.
    void Add(std::unique_ptr<imaging::LBitmapBase> picture);
    // WM_SKIN_VSCROLL from scroll bar 1001: show the album from the bar's position.
    void OnScroll();
    // Called from the main window's message pre-filter: a left press on a view
    // selects it, a double click opens the picture view. Never consumes the
    // message.
    void PreTranslateMessage(const platform::MSG& msg);
    // Album menu item 1: asks for a name with CFileNameDlg and writes every
    // picture as Pictures/<name><i>.jpg. Cancel writes nothing and tells no one.
    void SaveAll();
    // The writing part of SaveAll for a name already chosen: every picture as
    // GetPicturesFolder() + "/" + name + i + ".jpg" (i from 0, album order,
    // JPEG at quality factor 30), overwriting files of those names, under the
    // wait cursor; then the editor is told. A picture that cannot be written
    // is skipped without a message; the others are still written.
    void SaveAllAs(const std::string& name);
    // Album menu item 2: empties the album and the strip (the main window also
    // drops the surveillance reference).
    void Clear();
    // The red selection frame in the main window's client coordinates
    // ({-10,-10,-10,-10}: none); the main window draws it in WM_PAINT.
    const platform::RECT& SelectionFrame() const { return m_rcSelection; }
    // Puts the red frame at frame (client coordinates) without changing the
    // selection, and has the main window repaint (a picture-size change parks
    // it at 0,0,0,0). The next scroll or selection places it again.
    void SetSelectionFrame(const platform::RECT& frame);

    // State, for the main window and tests.
    int PictureCount() const { return static_cast<int>(m_pictures.size()); }
    int LastPictureIndex() const { return m_nLastPicture; }
    int SelectedIndex() const { return m_nSelected; }
    int FirstShown() const;
    const imaging::LBitmapBase* Picture(int index) const;
    // View k (0..14) once Layout ran, else nullptr.
    imaging::LBitmapWindow* View(int k) const;
    CSkinScrollBar& ScrollBar() { return m_scrollBar; }
    // The picture view window once Layout ran, else nullptr.
    CPictureViewDlg* PictureView() const { return m_pPictureView.get(); }

private:
    void ShowFrom(int first);
    void ShowInView(int k, const imaging::LBitmapBase& picture);
    platform::RECT FrameAround(int k) const;
    void Select(int k);
    void Open(int k);
    int ViewFromHandle(platform::HWND hwnd) const;

    platform::Window& m_mainWindow;
    const platform::ResourcePack* m_pSkin;
    std::vector<std::unique_ptr<imaging::LBitmapBase>> m_pictures;
    std::vector<std::unique_ptr<imaging::LBitmapWindow>> m_views;  // empty until Layout
    CSkinScrollBar m_scrollBar;
    std::unique_ptr<CPictureViewDlg> m_pPictureView;
    int m_nLastPicture = -1;
    int m_nSelected = -1;
    platform::RECT m_rcSelection{-10, -10, -10, -10};
};
