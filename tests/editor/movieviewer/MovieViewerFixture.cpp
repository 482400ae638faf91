/*
 * Drives the movie page with simulated mouse input and reads back what it shows, for the tests
 * built on this fixture. A test first makes its movies in the temporary Movie folder, then calls
 * OpenPage, and only then uses the input and reading helpers, since these go through m_page.
 * Clicks are aimed at the live widgets, so the page's own handlers run. Pictures are identified by
 * the number drawn into each movie frame, which is read back from the pixels.
 */
#include "MovieViewerFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QTreeWidget>

#include "RealInput.h"
#include "tests/editor/AlbumTreeClick.h"
#include "ScrollBarAreas.h"
#include "WaitUntil.h"
#include "editor/movieviewer/MovieViewerTemplate.h"
#include "imaging/view/LBitmapWindow.h"
#include "platform/core/Controls.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoMessages.h"

using namespace platform;
using kivo::test::WidgetOf;

namespace {

// Gives null when the bar has no widget or it is not a QScrollBar; the callers assert on that
// before use.
QScrollBar* BarWidget(CSkinScrollBar& bar) { return qobject_cast<QScrollBar*>(bar.Widget()); }

void ClickPart(CSkinScrollBar& bar, QStyle::SubControl part) {
    QScrollBar* widget = BarWidget(bar);
    ASSERT_NE(widget, nullptr);
    kivo::test::Click(widget, kivo::test::ScrollBarArea(widget, part).center());
}

}  // namespace

EditorStandIn::EditorStandIn() : Dialog(kivo::test::kEditorMainTemplate) {}

LRESULT EditorStandIn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_FOLDERS_CHANGED) {
        // Kept in order of arrival, so a test can check both how many notices came and what each
        // carried.
        foldersChanged.push_back(wParam);
        return 0;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

MovieViewerFixture::MovieViewerFixture() : EditorPageFixture({"/Movie", "/Pictures"}) { LoadSkins(); }

// The name may include subfolders, which are created first. Since the method returns a value, a
// failed creation is recorded with EXPECT and the path is returned all the same.
std::string MovieViewerFixture::MakeMovie(const std::string& name, const media::test::MovieRecipe& recipe) const {
    const std::string path = MovieFolder() + "/" + name;
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    EXPECT_TRUE(media::test::MakeNumberedMovie(path, recipe)) << name;
    return path;
}

void MovieViewerFixture::OpenPage() {
    m_page = std::make_unique<CMovieViewerDlg>(m_skin.get(), m_own.get());
    // Set before the page is created, so no movie can start on a real sound device.
    m_page->Movie().SetSoundDevice("null");
    ASSERT_TRUE(m_page->Create(m_main.get()));
    m_page->ShowWindow(SW_SHOW);
}

void MovieViewerFixture::ClickButton(int id) {
    CSkinButton& button = m_page->Button(id);
    ASSERT_NE(button.Widget(), nullptr);
    const RECT size = button.GetClientRect();
    kivo::test::Click(button.Widget(), QPoint(size.Width() / 2, size.Height() / 2));
}

void MovieViewerFixture::ClickTreeItem(const std::string& itemPath) {
    kivo::test::ClickAlbumTreeItem(m_page->AlbumTree(), itemPath);
}

void MovieViewerFixture::OpenFromTree(const std::string& name) {
    ClickTreeItem("/Movie/" + name);
    // This check is what sets it apart from ClickTreeItem, which tests use directly when the load
    // is meant to fail.
    ASSERT_TRUE(m_page->IsLoaded()) << name;
}

void MovieViewerFixture::SliderLineRight() { ClickPart(m_page->Slider(), QStyle::SC_ScrollBarAddLine); }
void MovieViewerFixture::SliderPageRight() { ClickPart(m_page->Slider(), QStyle::SC_ScrollBarAddPage); }
void MovieViewerFixture::StripBarLineUp() { ClickPart(m_page->Strip().Bar(), QStyle::SC_ScrollBarSubLine); }

// Releasing beyond the right end leaves the slider at its maximum, for example 29 for a range of 0
// to 29. The move to the middle makes it a drag in steps rather than one jump.
void MovieViewerFixture::DragSliderToEnd() {
    QScrollBar* bar = BarWidget(m_page->Slider());
    ASSERT_NE(bar, nullptr);
    const QPoint thumb = kivo::test::ScrollBarArea(bar, QStyle::SC_ScrollBarSlider).center();
    const QPoint past(bar->width() + 10, thumb.y());  // still inside the page
    kivo::test::MouseMove(bar, thumb);
    kivo::test::MousePress(bar, thumb);
    kivo::test::MouseMove(bar, QPoint(bar->width() / 2, thumb.y()));
    kivo::test::MouseMove(bar, past);
    kivo::test::MouseRelease(bar, past);
}

void MovieViewerFixture::DoubleClickSlot(int k) {
    QWidget* slot = WidgetOf(m_page->Strip().Slot(k)->GetBitmapWnd());
    ASSERT_NE(slot, nullptr);
    const QPoint at(29, 21);
    kivo::test::DoubleClick(slot, at);
}

int MovieViewerFixture::CaptureNumber(int index) const {
    return media::test::ReadNumber(m_page->Strip().Capture(index).GetPixels());
}

// Gives -1 for a slot that is absent or holds no picture, so callers can test for emptiness
// without touching pixels.
int MovieViewerFixture::SlotNumber(int k) const {
    const imaging::LBitmapWindow* slot = m_page->Strip().Slot(k);
    return slot && slot->IsAllocated() ? media::test::ReadNumber(slot->GetPixels()) : -1;
}

int MovieViewerFixture::SliderPos() { return m_page->Slider().GetScrollPos(); }

std::pair<int, int> MovieViewerFixture::RangeOf(CSkinScrollBar& bar) const {
    // Starting from -1 keeps a range that was never filled in distinct from the (0, 0) of a page
    // without a movie.
    int low = -1, high = -1;
    bar.GetScrollRange(&low, &high);
    return {low, high};
}

bool MovieViewerFixture::WaitForEnd() {
    // Both conditions are needed: the end of play reaches the page as a message, so the movie can
    // have stopped while the button still shows pause. Gives false after 30 seconds.
    return kivo::test::WaitUntil([&] { return !m_page->Movie().IsPlaying() && !m_page->ShowsPauseLook(); }, 30000);
}
