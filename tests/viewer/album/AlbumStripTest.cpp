// The thumbnail strip: which picture each view shows, the scroll bar, the
// red selection frame, opening a picture and Clear.
#include "AlbumFixture.h"
#include "RealInput.h"

#include "imaging/LBuffer.h"
#include "imaging/view/LBitmapWindow.h"
#include "platform/core/Messages.h"
#include "toolkit/KivoMessages.h"
#include "viewer/album/CPictureViewDlg.h"

using namespace platform;

namespace {

using AlbumStripTest = AlbumFixture;

// What SelectionFrame returns while nothing is selected or the selected picture is scrolled out of
// view.
constexpr RECT kNoFrame{-10, -10, -10, -10};

// Starting both ends at -1 makes the check fail if GetScrollRange leaves them unset, since the
// expected low end is 0.
void ExpectRange(CAlbumStrip& strip, int high, int position) {
    int low = -1, top = -1;
    strip.ScrollBar().GetScrollRange(&low, &top);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(top, high);
    EXPECT_EQ(strip.ScrollBar().GetScrollPos(), position);
}

TEST_F(AlbumStripTest, LayoutPlacesFifteenViewsAndTheScrollBar) {
    for (int k = 0; k < CAlbumStrip::kViewCount; ++k) {
        const Window* view = Window::FromHandle(m_strip->View(k)->GetBitmapWnd());
        ASSERT_NE(view, nullptr);
        // The control id equals the view's index.
        EXPECT_EQ(view->GetDlgCtrlID(), k);
        const RECT frame = FrameOf(k);
        // Window rectangles are in screen coordinates, so they are brought into the dialog's
        // client area before comparing. FrameOf starts two pixels outside the view, hence the + 2.
        const POINT at = m_main->ScreenToClient(POINT{view->GetWindowRect().left, view->GetWindowRect().top});
        EXPECT_EQ(at, (POINT{frame.left + 2, frame.top + 2})) << "view " << k;
        EXPECT_EQ(view->GetClientRect(), (RECT{0, 0, 63, 48}));
    }
    // Index 15 is one past the last view and must give null rather than a window.
    EXPECT_EQ(m_strip->View(15), nullptr);
    EXPECT_EQ(m_strip->ScrollBar().m_nPageStep, 5);
    const POINT barAt = m_main->ScreenToClient(
        POINT{m_strip->ScrollBar().GetWindowRect().left, m_strip->ScrollBar().GetWindowRect().top});
    EXPECT_EQ(barAt, (POINT{357, 131}));
    // The picture view exists from Layout on but stays hidden until a picture is opened.
    ASSERT_NE(m_strip->PictureView(), nullptr);
    EXPECT_FALSE(m_strip->PictureView()->IsWindowVisible());
}

TEST_F(AlbumStripTest, FifteenPicturesFillTheViewsWithoutScrolling) {
    EXPECT_EQ(m_strip->LastPictureIndex(), -1);
    AddPictures(15);
    for (int k = 0; k < 15; ++k) EXPECT_EQ(ShownIn(k), k);
    EXPECT_EQ(m_strip->LastPictureIndex(), 14);
    // Fifteen pictures fit the fifteen views, so the range has no room to scroll.
    ExpectRange(*m_strip, 0, 0);
}

TEST_F(AlbumStripTest, SixteenthPictureScrollsTheStripAndScrollingBackShowsTheStart) {
    AddPictures(16);
    // Adding a picture scrolls the strip to its end: with 16 pictures the position is 1, and view
    // k shows picture k + 1.
    for (int k = 0; k < 15; ++k) EXPECT_EQ(ShownIn(k), k + 1);
    ExpectRange(*m_strip, 1, 1);

    Scroll(0);
    for (int k = 0; k < 15; ++k) EXPECT_EQ(ShownIn(k), k);
}

TEST_F(AlbumStripTest, SelectionFrameFollowsThePictureWhileItIsInView) {
    AddPictures(20);  // showing 5..19
    EXPECT_EQ(m_strip->SelectionFrame(), kNoFrame);
    // At position 5, view 14 holds picture 5 + 14 = 19. The selection is kept as a picture index,
    // not as a view number.
    Press(14, WM_LBUTTONDOWN);
    EXPECT_EQ(m_strip->SelectedIndex(), 19);
    EXPECT_EQ(m_strip->SelectionFrame(), FrameOf(14));

    Scroll(0);
    EXPECT_EQ(m_strip->SelectionFrame(), kNoFrame) << "picture 19 is out of view";
    Press(3, WM_LBUTTONDOWN);
    EXPECT_EQ(m_strip->SelectedIndex(), 3);
    // With the strip starting at picture 2, the selected picture 3 sits in view 1, so the frame
    // moves there.
    Scroll(2);
    EXPECT_EQ(m_strip->SelectionFrame(), FrameOf(1));
    // The first picture shown is now 5, so picture 3 has left the strip at the top and its frame
    // goes away.
    Scroll(5);
    EXPECT_EQ(m_strip->SelectionFrame(), kNoFrame);
}

// A picture-size change parks the frame at 0,0,0,0; the selection itself
// stays, so the next scroll puts the frame back around its picture.
TEST_F(AlbumStripTest, ParkedSelectionFrameComesBackAtTheNextScroll) {
    AddPictures(20);  // showing 5..19
    Press(2, WM_LBUTTONDOWN);
    m_strip->SetSelectionFrame(platform::RECT{0, 0, 0, 0});
    EXPECT_EQ(m_strip->SelectionFrame(), (platform::RECT{0, 0, 0, 0}));
    EXPECT_EQ(m_strip->SelectedIndex(), 7);
    // The bar already stands at 5, the end of its range for 20 pictures. Scroll still clicks once,
    // and that scroll recomputes the frame: picture 7 minus position 5 is view 2.
    Scroll(5);
    EXPECT_EQ(m_strip->SelectionFrame(), FrameOf(2));
}

TEST_F(AlbumStripTest, EmptyViewCanBeSelectedButNotOpened) {
    AddPictures(3);
    // Only views 0 to 2 hold pictures. Selecting works by position alone, so index 7 is taken
    // although it lies past the last picture.
    Press(7, WM_LBUTTONDOWN);
    EXPECT_EQ(m_strip->SelectedIndex(), 7);
    EXPECT_EQ(m_strip->SelectionFrame(), FrameOf(7));
    Press(7, WM_LBUTTONDBLCLK);
    EXPECT_FALSE(m_strip->PictureView()->IsWindowVisible());
    EXPECT_EQ(m_strip->PictureView()->PictureName(), "");
}

TEST_F(AlbumStripTest, MessagesForOtherWindowsAreIgnored) {
    AddPictures(3);
    // A click and a double click on the main window's own background, above the views.
    QWidget* main = m_main->Widget();
    kivo::test::Click(main, {200, 40});
    kivo::test::DoubleClick(main, {200, 40});
    // -1 means that nothing has been selected yet.
    EXPECT_EQ(m_strip->SelectedIndex(), -1);
    EXPECT_FALSE(m_strip->PictureView()->IsWindowVisible());
}

TEST_F(AlbumStripTest, DoubleClickOpensThePictureLeftOfTheMainWindow) {
    AddPictures(18);  // showing 3..17
    Press(2, WM_LBUTTONDBLCLK);
    CPictureViewDlg& view = *m_strip->PictureView();
    EXPECT_TRUE(view.IsWindowVisible());
    EXPECT_EQ(view.PictureName(), "Kivo5");
    // Picture 5 is 15 x 6, so the window spans 40 x 86 pixels, with its right edge on the main
    // window's left edge and its top 20 pixels below the main window's.
    const int w = 10 + 5, h = 6;
    const RECT main = m_main->GetWindowRect();
    EXPECT_EQ(view.GetWindowRect(), (RECT{main.left - (w + 25), main.top + 20, main.left, main.top + 20 + h + 80}));
    EXPECT_EQ(view.View().GetWidth(), w);
    EXPECT_EQ(view.View().GetZoomMode(), 0);
    const Window* shown = Window::FromHandle(view.View().GetBitmapWnd());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(view.ScreenToClient(POINT{shown->GetWindowRect().left, shown->GetWindowRect().top}), (POINT{10, 40}));
    EXPECT_EQ(shown->GetClientRect(), (RECT{0, 0, w, h}));

    // The buttons sit side by side around the middle, at h + 50.
    const int middle = view.GetWindowRect().Width() / 2;
    // In a window 40 pixels wide the middle is 20: the save button ends at 10 and the close button
    // starts at 30. Both reach past the window's edges, which is why ClickButton aims at the
    // visible part.
    const RECT save = view.GetDlgItem(1053)->GetWindowRect();
    const RECT close = view.GetDlgItem(1054)->GetWindowRect();
    EXPECT_EQ(view.ScreenToClient(POINT{save.right, save.top}), (POINT{middle - 10, h + 50}));
    EXPECT_EQ(view.ScreenToClient(POINT{close.left, close.top}), (POINT{middle + 10, h + 50}));

    ClickButton(view, 1054);
    EXPECT_FALSE(view.IsWindowVisible());
}

TEST_F(AlbumStripTest, ClearEmptiesTheStripAndTheNextPictureStartsAgain) {
    AddPictures(17);
    // With 17 pictures the strip stood at position 2, so Clear has to reset the scroll range and
    // position as well as the pictures.
    m_strip->Clear();
    EXPECT_EQ(m_strip->PictureCount(), 0);
    EXPECT_EQ(m_strip->LastPictureIndex(), -1);
    for (int k = 0; k < 15; ++k) EXPECT_EQ(ShownIn(k), -1);
    ExpectRange(*m_strip, 0, 0);

    AddPictures(1);
    EXPECT_EQ(ShownIn(0), 0);
    Press(0, WM_LBUTTONDBLCLK);
    // The name follows the album index, which restarts at 0 after Clear.
    EXPECT_EQ(m_strip->PictureView()->PictureName(), "Kivo0");
}

TEST_F(AlbumStripTest, PicturesAddedBeforeLayoutAppearAtLayout) {
    // The fixture's own strip is already laid out, so this test needs a second dialog and a strip
    // on which Layout has not run.
    Dialog other(m_main->Template());
    ASSERT_TRUE(other.Create());
    CAlbumStrip strip(other, nullptr);
    std::vector<unsigned char> frame(12 * 4 * 3, 9);
    strip.AddFrame(frame.data(), 12, 4);
    // The picture is stored at once, but there are no views before Layout; Layout then creates
    // them and fills them from the stored pictures.
    EXPECT_EQ(strip.View(0), nullptr);
    strip.Layout();
    ASSERT_NE(strip.View(0), nullptr);
    EXPECT_EQ(strip.View(0)->GetWidth(), 12);
    other.DestroyWindow();
}

TEST_F(AlbumStripTest, FramesAreCopiedFaithfullyAndBadFramesIgnored) {
    // 5 pixels a row: 15 bytes, not a multiple of 4.
    std::vector<unsigned char> frame(5 * 2 * 3);
    // Each byte holds its own offset, so row 0 is 0 to 14 and row 1 is 15 to 29, and a swapped or
    // shifted row shows up at once.
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<unsigned char>(i);
    m_strip->AddFrame(frame.data(), 5, 2);
    // A null buffer, a zero width and a negative height must each leave the album unchanged, so
    // the count below stays 1.
    m_strip->AddFrame(nullptr, 5, 2);
    m_strip->AddFrame(frame.data(), 0, 2);
    m_strip->AddFrame(frame.data(), 5, -1);
    ASSERT_EQ(m_strip->PictureCount(), 1);
    const imaging::LBitmapBase& picture = *m_strip->Picture(0);
    EXPECT_EQ(picture.GetWidth(), 5);
    EXPECT_EQ(picture.GetHeight(), 2);
    // Bottom-up: the first frame row is the picture's bottom row.
    imaging::LBitmapBase copy(picture);
    imaging::LBuffer row;
    copy.Access();
    // Row 1 is the lower row of a picture two rows high. The length may exceed the 15 pixel bytes
    // because bitmap rows are padded to a multiple of 4.
    ASSERT_GE(copy.GetRow(row, 1), 15);
    copy.Release();
    EXPECT_EQ(row.Lock()[0], 0);
    EXPECT_EQ(row.Lock()[14], 14);
}

}  // namespace
