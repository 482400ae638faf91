/*
 * Runs the picture viewer page against a main window that only records messages, with the
 * thumbnail cache redirected into the test's temporary root. The cache variable is changed before
 * a page exists and put back after the page is gone. Test pictures carry their number in their
 * width, which lets a slot be matched to its file without comparing pixels. Input helpers turn
 * slots, scroll bar areas and tree paths into mouse events on the real widgets, so OpenPage has to
 * come before them.
 */
#include "PictureViewerFixture.h"

#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include "ScrollBarAreas.h"
#include "WaitUntil.h"
#include "tests/editor/AlbumTreeClick.h"
#include "editor/pagehost/PathMessage.h"
#include "imaging/ErrorCodes.h"
#include "imaging/codecs/JpegCodec.h"
#include "imaging/codecs/PictureFile.h"
#include "imaging/view/LBitmapWindow.h"
#include "platform/core/Controls.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoMessages.h"

using namespace platform;
using kivo::test::WidgetOf;

MainWindowStandIn::MainWindowStandIn() : Dialog(kivo::test::kEditorMainTemplate) {}

LRESULT MainWindowStandIn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Both messages are consumed here and do not reach Dialog. The path is copied into the record,
    // so a test can read it after the sender has finished. Only WM_EDIT_PICTURE has its lParam
    // read as a path; otherwise the recorded path is empty.
    if (message == WM_EDIT_PICTURE || message == WM_SHOW_PAGE) {
        const std::string* path = message == WM_EDIT_PICTURE ? HandedPath(lParam) : nullptr;
        sent.push_back(Sent{message, wParam, path ? *path : std::string()});
        return 0;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

PictureViewerFixture::PictureViewerFixture() : EditorPageFixture({"/Pictures", "/Cctv"}) {
    // qgetenv gives an empty value both for an unset variable and for an empty one, so whether it
    // was set is remembered separately. Both reads must come before the variable is overwritten.
    m_hadCache = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
    m_oldCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(m_env.Root() + "/cache"));
}

PictureViewerFixture::~PictureViewerFixture() {
    m_page.reset();  // before its thumbnail cache's folder is forgotten
    if (m_hadCache)
        qputenv("XDG_CACHE_HOME", m_oldCache);
    else
        qunsetenv("XDG_CACHE_HOME");
}

void PictureViewerFixture::WritePicture(const std::string& path, int n) const {
    imaging::Pixels pixels = imaging::Pixels::Make(20 + n, 10, 24);
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(imaging::codecs::EncodeJpeg(pixels, 80, bytes), imaging::kSuccess);
    ASSERT_EQ(imaging::codecs::ReplaceFile(path, bytes), imaging::kSuccess);
}

// The folder is made even for a count of 0. Two padded digits keep name order equal to number
// order, p02 before p10, up to 99.
void PictureViewerFixture::WritePictures(const std::string& folder, int count) const {
    QDir().mkpath(QString::fromStdString(folder));
    for (int n = 0; n < count; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/p%02d.jpg", n);
        WritePicture(folder + name, n);
    }
}

// Assigning m_page drops any earlier page, so a test may call this again after changing the
// folder.
void PictureViewerFixture::OpenPage() {
    m_page = std::make_unique<CPictureViewerDlg>(nullptr, nullptr);
    ASSERT_TRUE(m_page->Create(m_main.get()));
    m_page->ShowWindow(SW_SHOW);
    WaitForThumbnails();
}

void PictureViewerFixture::WaitForThumbnails() {
    // Both conditions are needed: an empty queue alone could also be seen before every file of the
    // folder has been indexed.
    EXPECT_TRUE(kivo::test::WaitUntil(
        [&] { return m_page->ThumbnailsPending() == 0 && m_page->IndexedCount() == m_page->Count(); }, 20000));
    QCoreApplication::processEvents();  // the last results and their boxes
}

int PictureViewerFixture::ShownIn(int k) const {
    const imaging::LBitmapWindow* slot = m_page->Slot(k);
    // Reverses the width rule of WritePicture: 28 pixels wide means picture 8. It holds only for
    // pictures small enough to be kept unscaled as thumbnails.
    return slot && slot->IsAllocated() ? slot->GetWidth() - 20 : -1;
}

RECT PictureViewerFixture::FrameAround(int k) {
    // Four slots to a row, 75 apart across and 60 down. Slot 5 is column 1 of row 1, so x is 425
    // and y is 104, and its frame is {423, 102, 489, 152}.
    const int x = 350 + 75 * (k % 4), y = 44 + 60 * (k / 4);
    return RECT{x - 2, y - 2, x + 64, y + 48};
}

void PictureViewerFixture::Click(QWidget* widget, QPoint at) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseMove(widget, at);
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

void PictureViewerFixture::DoubleClick(QWidget* widget, QPoint at) {
    // The complete first click goes in before the double click, so whatever a single click does,
    // such as selecting a slot, has already happened.
    Click(widget, at);
    // The second press arrives as a double click, then its release.
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

void PictureViewerFixture::ClickSlot(int k) { Click(WidgetOf(m_page->Slot(k)->GetBitmapWnd()), QPoint(30, 20)); }

void PictureViewerFixture::DoubleClickSlot(int k) {
    DoubleClick(WidgetOf(m_page->Slot(k)->GetBitmapWnd()), QPoint(30, 20));
}

void PictureViewerFixture::DoubleClickLargeView() {
    DoubleClick(WidgetOf(m_page->LargeView()->GetBitmapWnd()), QPoint(160, 120));
}

void PictureViewerFixture::LineDown() {
    auto* bar = qobject_cast<QScrollBar*>(m_page->ScrollBar().Widget());
    // The arrow's position is asked of the style, so the click lands on it whatever style or size
    // the bar has.
    Click(bar, kivo::test::ScrollBarArea(bar, QStyle::SC_ScrollBarAddLine).center());
}

void PictureViewerFixture::PageDown() {
    auto* bar = qobject_cast<QScrollBar*>(m_page->ScrollBar().Widget());
    Click(bar, kivo::test::ScrollBarArea(bar, QStyle::SC_ScrollBarAddPage).center());
}

void PictureViewerFixture::PageUp() {
    auto* bar = qobject_cast<QScrollBar*>(m_page->ScrollBar().Widget());
    Click(bar, kivo::test::ScrollBarArea(bar, QStyle::SC_ScrollBarSubPage).center());
}

void PictureViewerFixture::ClickTreeItem(const std::string& itemPath) {
    kivo::test::ClickAlbumTreeItem(m_page->AlbumTree(), itemPath);
}
