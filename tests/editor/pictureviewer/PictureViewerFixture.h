#pragma once
// The picture viewer page on a stand-in main window that records what the
// page sends it, over a temporary install root and thumbnail cache, with
// scripted message boxes. Input goes through Qt's event dispatch: clicks on
// the slots, the large view, the scroll bar's arrows and page areas, and
// the tree's items.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QPoint>
#include <memory>
#include <string>
#include <vector>

#include "editor/pictureviewer/CPictureViewerDlg.h"
#include "platform/core/Dialog.h"
#include "tests/editor/EditorPageFixture.h"

class QWidget;

// Records WM_EDIT_PICTURE (with its path) and WM_SHOW_PAGE in arrival order.
class MainWindowStandIn : public platform::Dialog {
public:
    MainWindowStandIn();
    struct Sent {
        platform::UINT message;
        platform::WPARAM wParam;
        std::string path;
    };
    std::vector<Sent> sent;

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
};

class PictureViewerFixture : public kivo::test::EditorPageFixture<MainWindowStandIn, CPictureViewerDlg> {
protected:
    PictureViewerFixture();
    ~PictureViewerFixture() override;

    // A JPEG of (20 + n) x 10 pixels: a slot's picture width tells n.
    void WritePicture(const std::string& path, int n) const;
    void WritePictures(const std::string& folder, int count) const;
    // Makes the page (the folder is read now) and waits for its thumbnails.
    void OpenPage();
    void WaitForThumbnails();
    // The n of the picture slot k shows; -1 for an empty slot.
    int ShownIn(int k) const;
    // The frame expected around slot k.
    static platform::RECT FrameAround(int k);

    void Click(QWidget* widget, QPoint at);
    void DoubleClick(QWidget* widget, QPoint at);
    void ClickSlot(int k);
    void DoubleClickSlot(int k);
    void DoubleClickLargeView();
    void LineDown();
    void PageDown();
    void PageUp();
    // Clicks the tree item with that item path ("/Pictures/Trip"), opening
    // the folders above it first.
    void ClickTreeItem(const std::string& itemPath);

    std::string PicturesFolder() const { return m_root + "/Pictures"; }

    QByteArray m_oldCache;
    bool m_hadCache = false;
};
