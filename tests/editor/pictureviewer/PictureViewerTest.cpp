// The picture viewer page driven as a user drives it: the grid and its
// scroll bar, the red frame, clicks and double clicks, the folder tree, a
// file that is not a picture, and thumbnails that are not kept at full size.
#include <QDir>

#include "PictureViewerFixture.h"
#include "imaging/ErrorCodes.h"
#include "imaging/view/LBitmapWindow.h"
#include "toolkit/KivoMessages.h"

using namespace platform;

namespace {

using PictureViewerTest = PictureViewerFixture;

// An empty rectangle outside the page, which Frame() gives while no frame is to be seen.
constexpr RECT kNoFrame{-10, -10, -10, -10};

void ExpectBar(CSkinScrollBar& bar, int high, int position) {
    // Starting at -1 makes the check fail if GetScrollRange leaves either value untouched.
    int low = -1, top = -1;
    bar.GetScrollRange(&low, &top);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(top, high);
    EXPECT_EQ(bar.GetScrollPos(), position);
}

TEST_F(PictureViewerTest, FortyPicturesScrollByALineAndByARow) {
    WritePictures(PicturesFolder(), 40);
    OpenPage();
    EXPECT_EQ(m_page->Count(), 40);
    // The grid shows 32 slots, so 40 pictures leave 40 - 32 = 8 positions. The bar counts pictures
    // and not rows.
    ExpectBar(m_page->ScrollBar(), 8, 0);
    for (int k = 0; k < 32; ++k) EXPECT_EQ(ShownIn(k), k);

    LineDown();
    WaitForThumbnails();
    EXPECT_EQ(m_page->First(), 1);
    // A line step moves by one picture, so every slot takes over the picture of the slot after it.
    for (int k = 0; k < 32; ++k) EXPECT_EQ(ShownIn(k), k + 1) << "slot " << k;

    PageDown();
    WaitForThumbnails();
    // A page step is one row of four and not a whole screen: from 1 it goes to 5.
    EXPECT_EQ(m_page->First(), 5);
    EXPECT_EQ(m_page->ScrollBar().GetScrollPos(), 5);
    for (int k = 0; k < 32; ++k) EXPECT_EQ(ShownIn(k), k + 5) << "slot " << k;
}

TEST_F(PictureViewerTest, ThirtyTwoPicturesOrFewerNeverMove) {
    for (const int count : {0, 5, 32}) {
        SCOPED_TRACE(count);
        // The folder is emptied so that each round has exactly count pictures, and a new page is
        // opened to read it again.
        QDir(QString::fromStdString(PicturesFolder())).removeRecursively();
        WritePictures(PicturesFolder(), count);
        OpenPage();
        ExpectBar(m_page->ScrollBar(), 0, 0);
        LineDown();
        EXPECT_EQ(m_page->First(), 0);
        // With 5 pictures, slots 0 to 4 show their own number and the rest report -1. With 32 the
        // grid is exactly full and still cannot scroll.
        for (int k = 0; k < 32; ++k) EXPECT_EQ(ShownIn(k), k < count ? k : -1) << "slot " << k;
    }
}

TEST_F(PictureViewerTest, TheFrameFollowsTheSelectedPictureAcrossScrolling) {
    WritePictures(PicturesFolder(), 48);
    OpenPage();
    ExpectBar(m_page->ScrollBar(), 16, 0);
    EXPECT_EQ(m_page->Frame(), kNoFrame);
    for (int i = 0; i < 3; ++i) LineDown();
    ASSERT_EQ(m_page->First(), 3);

    ClickSlot(5);
    // The selection is kept as an index into the folder, not as a slot: first picture 3 plus slot
    // 5 is 8. That is p08.jpg, 20 + 8 = 28 pixels wide.
    EXPECT_EQ(m_page->SelectedIndex(), 8);
    EXPECT_EQ(m_page->Frame(), FrameAround(5));
    EXPECT_EQ(m_page->CurrentPath(), PicturesFolder() + "/p08.jpg");
    EXPECT_EQ(m_page->LargeView()->GetWidth(), 28) << "picture 8 shown large";

    PageDown();
    for (int i = 0; i < 3; ++i) LineDown();
    // The page step goes from 3 to 7 and three lines lead to 10. Picture 8 now lies above the
    // first slot, so no frame is shown although it remains selected.
    ASSERT_EQ(m_page->First(), 10);
    EXPECT_EQ(m_page->Frame(), kNoFrame);

    PageUp();
    ASSERT_EQ(m_page->First(), 6);
    // One row back puts picture 6 first, so the selected picture 8 turns up in slot 8 - 6 = 2 and
    // the frame returns there.
    EXPECT_EQ(m_page->Frame(), FrameAround(2));
    EXPECT_EQ(m_page->SelectedIndex(), 8);
}

TEST_F(PictureViewerTest, AnotherFolderRestartsTheGridAndKeepsTheFrame) {
    WritePictures(PicturesFolder(), 40);
    WritePictures(PicturesFolder() + "/Trip", 2);
    OpenPage();
    EXPECT_EQ(m_page->Count(), 40) << "the subfolder is not a file of the grid";
    for (int i = 0; i < 3; ++i) LineDown();
    // The grid starts at picture 3, so slot 1 selects index 4, the value that is still expected
    // after the folder has changed.
    ClickSlot(1);
    ASSERT_EQ(m_page->Frame(), FrameAround(1));

    ClickTreeItem("/Pictures/Trip");
    WaitForThumbnails();
    EXPECT_EQ(m_page->CurrentFolder(), PicturesFolder() + "/Trip");
    EXPECT_EQ(m_page->Count(), 2);
    EXPECT_EQ(m_page->First(), 0);
    // Two pictures fit the grid, so the range falls to 0 and the position of 3 left from the old
    // folder must go with it.
    ExpectBar(m_page->ScrollBar(), 0, 0);
    EXPECT_EQ(ShownIn(0), 0);
    EXPECT_EQ(ShownIn(1), 1);
    EXPECT_EQ(ShownIn(2), -1);
    EXPECT_EQ(m_page->Frame(), FrameAround(1)) << "the frame stays where it was drawn";
    EXPECT_EQ(m_page->SelectedIndex(), 4);
}

TEST_F(PictureViewerTest, DoubleClicksHandThePictureToTheEditorPage) {
    WritePictures(PicturesFolder(), 6);
    OpenPage();
    DoubleClickLargeView();
    EXPECT_TRUE(m_main->sent.empty()) << "no picture shown large yet";

    DoubleClickSlot(2);
    ASSERT_EQ(m_main->sent.size(), 2u);
    // The order matters: the picture is handed over first and only then is the page with wParam 0
    // brought up.
    EXPECT_EQ(m_main->sent[0].message, WM_EDIT_PICTURE);
    EXPECT_EQ(m_main->sent[0].path, PicturesFolder() + "/p02.jpg");
    EXPECT_EQ(m_main->sent[1].message, WM_SHOW_PAGE);
    EXPECT_EQ(m_main->sent[1].wParam, 0u);
    EXPECT_EQ(m_page->Frame(), FrameAround(2)) << "its first press selected the slot";

    m_main->sent.clear();
    // The single click loads picture 4 into the large view, and the double click there must hand
    // over that same file. Clearing the record first keeps the indexes below starting at 0.
    ClickSlot(4);
    DoubleClickLargeView();
    ASSERT_EQ(m_main->sent.size(), 2u);
    EXPECT_EQ(m_main->sent[0].path, PicturesFolder() + "/p04.jpg");
    EXPECT_EQ(m_main->sent[1].message, WM_SHOW_PAGE);
}

TEST_F(PictureViewerTest, TreeItemsOpenFoldersCaseFreeAndShowFilesLarge) {
    WritePictures(PicturesFolder(), 3);
    WritePictures(PicturesFolder() + "/Trip", 2);
    WritePictures(m_root + "/Cctv", 5);
    OpenPage();

    // The item is named in capitals while the folder on disk is "Cctv". CurrentFolder must give
    // the spelling on disk, which matters where file names are case sensitive.
    ClickTreeItem("/CCTV");
    WaitForThumbnails();
    EXPECT_EQ(m_page->CurrentFolder(), m_root + "/Cctv");
    EXPECT_EQ(m_page->Count(), 5);

    ClickTreeItem("/Pictures");
    WaitForThumbnails();
    EXPECT_EQ(m_page->CurrentFolder(), PicturesFolder());
    EXPECT_EQ(m_page->Count(), 3);

    ClickTreeItem("/Pictures/Trip/p01.jpg");
    EXPECT_EQ(m_page->CurrentPath(), PicturesFolder() + "/Trip/p01.jpg");
    // 21 is 20 + 1, so the large view shows p01. The file lies in Trip, yet choosing it changes
    // only the large view and not the folder of the grid.
    EXPECT_EQ(m_page->LargeView()->GetWidth(), 21);
    EXPECT_EQ(m_page->CurrentFolder(), PicturesFolder()) << "the grid stays";
    EXPECT_EQ(m_page->Count(), 3);
}

TEST_F(PictureViewerTest, AFileThatIsNotAPictureKeepsItsPlaceWithAnEmptySlotAndOneBox) {
    WritePicture(PicturesFolder() + "/a.jpg", 0);
    m_env.WriteFile(PicturesFolder() + "/b.txt", "not a picture");
    WritePicture(PicturesFolder() + "/c.jpg", 2);
    // Queued before the page opens, because the box for b.txt comes up while the thumbnails are
    // being loaded.
    m_dialogs->QueueMessageBoxAnswer(IDOK);
    OpenPage();
    EXPECT_EQ(m_page->Count(), 3);
    EXPECT_EQ(ShownIn(0), 0);
    // The unreadable file still takes up slot 1. Closing the gap would shift c.jpg to slot 1, and
    // slots would no longer agree with the indexes of the folder's files.
    EXPECT_EQ(ShownIn(1), -1);
    EXPECT_EQ(ShownIn(2), 2);
    const auto calls = m_dialogs->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "Image[" + PicturesFolder() + "/b.txt] Load : Code[" +
                                 std::to_string(imaging::kErrorFormat) + "]");
    EXPECT_EQ(calls[0].type, MB_OK);

    ClickSlot(2);
    EXPECT_EQ(m_page->SelectedIndex(), 2);
    EXPECT_EQ(m_page->CurrentPath(), PicturesFolder() + "/c.jpg");
}

TEST_F(PictureViewerTest, ThumbnailsAreNotKeptAtFullSizeButTheLargeViewReadsTheFile) {
    imaging::Pixels big = imaging::Pixels::Make(640, 480, 24);
    imaging::LBitmapBase picture;
    ASSERT_EQ(picture.SetPixels(std::move(big)), imaging::kSuccess);
    ASSERT_EQ(picture.Save(PicturesFolder() + "/big.jpg", imaging::kFileJpeg, 24, 30), imaging::kSuccess);
    OpenPage();
    // 640 x 480 is reduced by 5 to 128 x 96, which keeps the proportions. The small pictures of
    // the other tests stay below this size and are not scaled.
    EXPECT_EQ(m_page->Slot(0)->GetWidth(), 128);
    EXPECT_EQ(m_page->Slot(0)->GetHeight(), 96);
    ClickSlot(0);
    // The full width can only come from the file itself, as the slot holds no more than 128 pixels
    // across.
    EXPECT_EQ(m_page->LargeView()->GetWidth(), 640);
}

}  // namespace
