// The movie viewer page as a user drives it: the fully opened tree, the
// player's buttons and slider, the capture strip and its bar, and the
// capture save window opened from a slot.
#include <QFileInfo>
#include <QTest>

#include "MovieViewerFixture.h"
#include "RealInput.h"
#include "WaitUntil.h"
#include "editor/dialogs/CCaptureSaveDlg.h"
#include "editor/movieviewer/MovieViewerTemplate.h"
#include "editor/pagehost/EditorIds.h"
#include "imaging/ErrorCodes.h"
#include "platform/core/Window.h"

using namespace platform;
using namespace editor;
using media::test::Kind;
using media::test::MovieRecipe;

namespace {

// The fifth value is the number of frames: 100 here puts the last position at 99, and 25 in kShort
// puts it at 24.
const MovieRecipe kHundredFrames{Kind::AviMjpeg, 160, 120, 25, 100, 1, 0, 0, 1};
const MovieRecipe kShort{Kind::AviMjpeg, 160, 120, 25, 25, 1, 0, 0, 1};

// CaptureFirstFrames needs a loaded movie at position 0 and an empty strip. It leaves the slider
// at count, so after 15 captures the next one is taken at position 15.
class MovieViewerTest : public MovieViewerFixture {
protected:
    // Captures at positions 0 .. count - 1, one arrow click apart.
    void CaptureFirstFrames(int count) {
        for (int i = 0; i < count; ++i) {
            // With the position checked before each click, capture i is known to show frame i, and
            // the tests below use that number to tell captures apart. A failed ASSERT leaves only
            // this helper, not the test that called it.
            ASSERT_EQ(SliderPos(), i);
            ClickButton(IDC_MOVIES_CAPTURE);
            SliderLineRight();
        }
        // Count() covers the whole strip, so captures made before the call would fail this check.
        ASSERT_EQ(m_page->Strip().Count(), count);
    }
};

TEST_F(MovieViewerTest, TheTreeOpensFullyAndAMovieSetsUpThePlayer) {
    // Both movies are written before OpenPage because the tree reads the Movie folder at that
    // moment.
    const std::string deep = MakeMovie("Trip/Day/a.avi", kHundredFrames);
    MakeMovie("b.avi", kShort);
    OpenPage();
    EXPECT_EQ(m_page->Tree().GetCount(), 5);  // Movie, Trip, Day, a.avi, b.avi
    EXPECT_EQ(RangeOf(m_page->Slider()), std::make_pair(0, 0));
    EXPECT_EQ(RangeOf(m_page->Strip().Bar()), std::make_pair(0, 0));

    // The deepest item is on screen without opening anything by hand.
    ClickTreeItem("/Movie/Trip/Day/a.avi");
    ASSERT_TRUE(m_page->IsLoaded());
    EXPECT_EQ(m_page->PathText(), deep);
    // Positions count from 0, so 100 frames end at 99.
    EXPECT_EQ(m_page->EndPosition(), 99);
    EXPECT_EQ(RangeOf(m_page->Slider()), std::make_pair(0, 99));
    // A page of 4 is what the other tests build on: three pages from 0 reach 12.
    EXPECT_EQ(m_page->Slider().m_nPageStep, 4);
    EXPECT_FALSE(m_page->ShowsPauseLook());
    // The player's window is looked up by its handle so that its place can be compared in screen
    // coordinates, the same ones ClientToScreen gives for the page's point 352, 44.
    const Window* player = Window::FromHandle(m_page->Movie().GetWindow());
    ASSERT_NE(player, nullptr);
    const RECT placed = player->GetWindowRect();
    const POINT videoArea = m_page->ClientToScreen(POINT{352, 44});
    EXPECT_EQ(placed.left, videoArea.x);
    EXPECT_EQ(placed.top, videoArea.y);
    // The movie's frames are 160 x 120, so the player's window is twice that size in both
    // directions.
    EXPECT_EQ(placed.Width(), 320);
    EXPECT_EQ(placed.Height(), 240);

    // Another movie replaces it; a 25-frame movie steps by a page of 1.
    ClickTreeItem("/Movie/b.avi");
    ASSERT_TRUE(m_page->IsLoaded());
    EXPECT_EQ(RangeOf(m_page->Slider()), std::make_pair(0, 24));
    EXPECT_EQ(m_page->Slider().m_nPageStep, 1);

    // The root is a folder: the player is emptied quietly.
    SliderPageRight();
    ClickTreeItem("/Movie");
    // The slider was moved one page first, so the position 0 expected below comes from emptying
    // the player and not from a slider that never moved.
    EXPECT_FALSE(m_page->IsLoaded());
    EXPECT_FALSE(m_page->Movie().IsAllocated());
    EXPECT_EQ(m_page->Movie().GetWindow(), 0u);
    EXPECT_EQ(RangeOf(m_page->Slider()), std::make_pair(0, 0));
    EXPECT_EQ(SliderPos(), 0);
    // Calls() holds file dialogs and message boxes alike, so an empty list means that choosing a
    // folder raised neither.
    EXPECT_TRUE(m_dialogs->Calls().empty());
    // Nothing to capture or play now.
    ClickButton(IDC_MOVIES_CAPTURE);
    // With no movie loaded the button must keep its play look, as a pause look would announce a
    // movie that is not running.
    ClickButton(IDC_MOVIES_PLAY);
    EXPECT_EQ(m_page->Strip().Count(), 0);
    EXPECT_FALSE(m_page->ShowsPauseLook());
}

TEST_F(MovieViewerTest, PlayPauseAndTheEndOfTheMovie) {
    MakeMovie("a.avi", kShort);
    OpenPage();
    OpenFromTree("a.avi");
    CMovieObject& movie = m_page->Movie();

    // IDC_MOVIES_PLAY is one button for play and pause: what a click does depends on whether the
    // movie is playing, and ShowsPauseLook tells which of the two it offers.
    ClickButton(IDC_MOVIES_PLAY);
    EXPECT_TRUE(m_page->ShowsPauseLook());
    EXPECT_TRUE(movie.IsPlaying());
    // Timer 10 follows play with the slider.
    ASSERT_TRUE(kivo::test::WaitUntil([&] { return SliderPos() > 0 || !movie.IsPlaying(); }, 10000));
    ClickButton(IDC_MOVIES_PLAY);  // pause
    EXPECT_FALSE(m_page->ShowsPauseLook());
    EXPECT_FALSE(movie.IsPlaying());
    // The position is read once after the pause, and both the slider and the captured picture are
    // held against that one value.
    const int paused = movie.GetCurrentPos();
    EXPECT_EQ(SliderPos(), paused);
    // Capture takes the frame the pause shows.
    ClickButton(IDC_MOVIES_CAPTURE);
    ASSERT_EQ(m_page->Strip().Count(), 1);
    // CaptureNumber reads the number shown in the picture itself, so this checks the frame that
    // was really captured and not just a stored position.
    EXPECT_EQ(CaptureNumber(0), paused);

    // Play goes on to the end, which rewinds to the first frame.
    ClickButton(IDC_MOVIES_PLAY);
    EXPECT_TRUE(m_page->ShowsPauseLook());
    ASSERT_TRUE(WaitForEnd());
    // The rewind is checked after WaitForEnd because it is the page's answer to the end notice.
    EXPECT_EQ(SliderPos(), 0);
    EXPECT_EQ(movie.GetCurrentPos(), 0);

    // Stop while playing: play look, rewound.
    ClickButton(IDC_MOVIES_PLAY);
    // Stop differs from the pause above: it also goes back to position 0, where a pause keeps its
    // frame.
    ClickButton(IDC_MOVIES_STOP);
    EXPECT_FALSE(movie.IsPlaying());
    EXPECT_FALSE(m_page->ShowsPauseLook());
    EXPECT_EQ(SliderPos(), 0);
    EXPECT_EQ(movie.GetCurrentPos(), 0);
}

TEST_F(MovieViewerTest, PlayAtTheLastFrameStartsFromTheFirst) {
    MakeMovie("a.avi", kHundredFrames);
    OpenPage();
    OpenFromTree("a.avi");
    DragSliderToEnd();
    ASSERT_EQ(SliderPos(), 99);
    // The slider and the movie are checked separately, since a slider at 99 alone would not show
    // that the movie had followed the thumb.
    ASSERT_EQ(m_page->Movie().GetCurrentPos(), 99);
    ClickButton(IDC_MOVIES_PLAY);
    EXPECT_EQ(SliderPos(), 0);
    EXPECT_TRUE(m_page->Movie().IsPlaying());
    // The movie is already running here, so its exact position is open. Any value below 50 is
    // enough to tell a start at 0 from one at 99.
    EXPECT_LT(m_page->Movie().GetCurrentPos(), 50);
    ClickButton(IDC_MOVIES_STOP);
}

TEST_F(MovieViewerTest, TheSliderSeeksWhilePlaying) {
    MakeMovie("a.avi", kHundredFrames);
    OpenPage();
    OpenFromTree("a.avi");
    ClickButton(IDC_MOVIES_PLAY);
    ASSERT_TRUE(m_page->Movie().IsPlaying());
    DragSliderToEnd();
    // Play went on from the last frame rather than from where it was.
    EXPECT_GE(m_page->Movie().GetCurrentPos(), 90);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(SliderPos(), 0);
}

TEST_F(MovieViewerTest, StopThenCaptureCapturesTheFirstFrame) {
    MakeMovie("a.avi", kHundredFrames);
    OpenPage();
    OpenFromTree("a.avi");
    for (int i = 0; i < 3; ++i) SliderPageRight();
    // Three pages of 4 from position 0 make 12, well away from the first frame, so the two
    // captures cannot be mistaken for each other.
    ASSERT_EQ(SliderPos(), 12);
    ClickButton(IDC_MOVIES_CAPTURE);
    ClickButton(IDC_MOVIES_STOP);
    ClickButton(IDC_MOVIES_CAPTURE);
    ASSERT_EQ(m_page->Strip().Count(), 2);
    // The first capture keeps its frame 12 although the movie was rewound afterwards.
    EXPECT_EQ(CaptureNumber(0), 12);
    EXPECT_EQ(CaptureNumber(1), 0);
    // With two captures the strip has not scrolled, so slot 1 shows capture 1.
    EXPECT_EQ(SlotNumber(1), 0);
}

// name serves twice: as the file's name under Movie, where its extension goes with the recipe's
// kind, and as the source of the test's name.
struct ExactCase {
    const char* name;
    MovieRecipe recipe;
};

class CaptureExactTest : public MovieViewerFixture, public ::testing::WithParamInterface<ExactCase> {};

TEST_P(CaptureExactTest, CapturesAreTheFramesAtTheSlider) {
    const std::string path = MakeMovie(GetParam().name, GetParam().recipe);
    // The reference pictures come from decoding the file directly, without the page. They are
    // indexed by frame number, so truth[49] is what a capture at position 49 must match.
    const std::vector<media::test::Signature> truth = media::test::DecodeAll(path);
    // The size is asserted first because truth is indexed up to 99 below.
    ASSERT_EQ(truth.size(), 100u);
    OpenPage();
    OpenFromTree(GetParam().name);
    // 0 as opened, 1 by an arrow, 49 by twelve pages, 99 by the thumb.
    ClickButton(IDC_MOVIES_CAPTURE);
    SliderLineRight();
    ClickButton(IDC_MOVIES_CAPTURE);
    // Twelve pages of 4 added to position 1 give 49.
    for (int i = 0; i < 12; ++i) SliderPageRight();
    ClickButton(IDC_MOVIES_CAPTURE);
    DragSliderToEnd();
    ClickButton(IDC_MOVIES_CAPTURE);
    const int positions[] = {0, 1, 49, 99};
    ASSERT_EQ(m_page->Strip().Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const imaging::LBitmapBase& capture = m_page->Strip().Capture(i);
        // A capture has the movie's own width, not that of the player's window.
        EXPECT_EQ(capture.GetWidth(), GetParam().recipe.width);
        // The number tells which frame was captured, and the signature below compares the picture
        // with the decoded frame.
        EXPECT_EQ(media::test::ReadNumber(capture.GetPixels()), positions[i]) << "capture " << i;
        EXPECT_TRUE(media::test::Same(media::test::SignatureOf(capture.GetPixels()),
                                      truth[static_cast<std::size_t>(positions[i])]))
            << "capture " << i;
    }
}

// Each recipe needs 100 frames, because the test's positions 0, 1, 49 and 99 and its page of 4
// depend on that length.
const ExactCase kExactCases[] = {
    {"mjpeg.avi", {Kind::AviMjpeg, 160, 120, 25, 100, 1, 0, 0, 1}},
    {"raw.avi", {Kind::AviRaw, 160, 120, 25, 100, 1, 0, 0, 1}},
    // Long groups with B pictures: a capture must not fall back to a key frame.
    {"long.mpg", {Kind::Mpeg1Ps, 320, 240, 25, 100, 45, 2, 0, 1}},
    {"mpeg2.mpg", {Kind::Mpeg2Ps, 320, 240, 25, 100, 15, 2, 0, 1}},
};

// GoogleTest accepts only letters, digits and underscores in a parameter's test name, so the dot
// is replaced: mjpeg.avi becomes mjpeg_avi. The names must also differ from one another.
INSTANTIATE_TEST_SUITE_P(Movies, CaptureExactTest, ::testing::ValuesIn(kExactCases), [](const auto& test) {
    std::string name = test.param.name;
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
});

TEST_F(MovieViewerTest, TheSixteenthCaptureScrollsTheStrip) {
    MakeMovie("a.avi", kHundredFrames);
    OpenPage();
    OpenFromTree("a.avi");
    CaptureFirstFrames(15);
    // Fifteen captures just fill slots 0 to 14, so there is nothing to scroll yet.
    EXPECT_EQ(RangeOf(m_page->Strip().Bar()), std::make_pair(0, 0));
    EXPECT_EQ(SlotNumber(14), 14);

    ClickButton(IDC_MOVIES_CAPTURE);  // the 16th, at position 15
    // Slot k shows capture k plus the bar's position: at position 1, slot 0 shows capture 1 and
    // slot 14 shows capture 15.
    EXPECT_EQ(SlotNumber(0), 1);
    EXPECT_EQ(SlotNumber(14), 15);
    // The range ends at the number of captures beyond the fifteen slots, here 16 - 15 = 1.
    EXPECT_EQ(RangeOf(m_page->Strip().Bar()), std::make_pair(0, 1));
    EXPECT_EQ(m_page->Strip().Bar().GetScrollPos(), 1);
    EXPECT_EQ(m_page->Strip().Bar().m_nPageStep, 0);

    // The bar brings the first capture back.
    StripBarLineUp();
    EXPECT_EQ(m_page->Strip().Bar().GetScrollPos(), 0);
    EXPECT_EQ(SlotNumber(0), 0);
    EXPECT_EQ(SlotNumber(14), 14);
}

TEST_F(MovieViewerTest, ADoubleClickOnASlotOpensTheSaveWindowOnIt) {
    MakeMovie("a.avi", kHundredFrames);
    OpenPage();
    OpenFromTree("a.avi");
    // The save window is there before any slot is clicked and is merely hidden, so visibility is
    // what the checks below look at.
    CCaptureSaveDlg* save = m_page->SaveWindow();
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->IsWindowVisible());

    CaptureFirstFrames(2);
    DoubleClickSlot(5);  // past the last capture: nothing
    EXPECT_FALSE(save->IsWindowVisible());

    // The slider stands at 2 after CaptureFirstFrames(2), so the loop goes on with i equal to the
    // position and capture i still shows frame i.
    for (int i = 2; i < 17; ++i) {
        ClickButton(IDC_MOVIES_CAPTURE);
        SliderLineRight();
    }
    ASSERT_EQ(m_page->Strip().Count(), 17);
    // Seventeen captures less fifteen slots leave the bar at 2, its last position.
    ASSERT_EQ(m_page->Strip().Bar().GetScrollPos(), 2);

    DoubleClickSlot(3);
    ASSERT_TRUE(save->IsWindowVisible());
    // The save window opens with its top left corner on that of the clicked slot. The slot's place
    // is in page coordinates and has to be converted to the screen first.
    const RECT slot = CCaptureStrip::SlotPlace(3);
    const POINT slotOnScreen = m_page->ClientToScreen(POINT{slot.left, slot.top});
    EXPECT_EQ(save->GetWindowRect().left, slotOnScreen.x);
    EXPECT_EQ(save->GetWindowRect().top, slotOnScreen.y);
    // Slot 3 with the bar at 2 is capture 5, which was taken at position 5.
    EXPECT_EQ(media::test::ReadNumber(save->PictureView().GetPixels()), 5);

    // Saving with the proposed name writes Kivo5.jpg and tells the main window.
    m_dialogs->QueueFileAnswer(PicturesFolder() + "/Kivo5", 1);
    Window* saveButton = save->GetDlgItem(IDC_CAPTURE_SAVE);
    ASSERT_NE(saveButton, nullptr);
    const RECT size = saveButton->GetClientRect();
    kivo::test::Click(saveButton->Widget(), QPoint(size.Width() / 2, size.Height() / 2));
    ASSERT_EQ(m_dialogs->Calls().size(), 1u);
    // The request carries the name the window proposed, without an extension. The file that is
    // written ends in .jpg.
    EXPECT_EQ(m_dialogs->Calls()[0].request.fileName, PicturesFolder() + "/Kivo5");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(PicturesFolder() + "/Kivo5.jpg")));
    // Comparing the whole vector checks that exactly one notice came, with a wParam of 0.
    EXPECT_EQ(m_main->foldersChanged, std::vector<WPARAM>{0});
    EXPECT_FALSE(save->IsWindowVisible());
}

TEST_F(MovieViewerTest, TheFileChooserOpensAMovie) {
    const std::string path = MakeMovie("Trip/a.avi", kHundredFrames);
    OpenPage();
    m_dialogs->QueueFileAnswer(FileDialogResult{});  // cancelled: nothing changes
    ClickButton(IDC_MOVIES_OPEN);
    EXPECT_FALSE(m_page->IsLoaded());
    m_dialogs->QueueFileAnswer(path, 3);
    ClickButton(IDC_MOVIES_OPEN);
    // The movie lies in Movie/Trip while the dialog starts in Movie, so the page has to load the
    // path the dialog returned.
    ASSERT_TRUE(m_page->IsLoaded());
    EXPECT_EQ(RangeOf(m_page->Slider()), std::make_pair(0, 99));
    EXPECT_EQ(m_page->PathText(), path);

    const std::vector<DialogCall> calls = m_dialogs->Calls();
    ASSERT_EQ(calls.size(), 2u);
    // The reference points into the local copy in calls, which must outlive it. The second call is
    // the one that was answered with a movie.
    const FileDialogRequest& request = calls[1].request;
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.title, "Get Movie File");
    EXPECT_EQ(request.filter,
              "All(*.*)|*.*|Microsoft AVI|*.avi|MPEG-1 File|*.mpg;*.m1v|ASF File|*.asf|Dat File|*.dat||");
    // Filter indexes count from 1, so this selects the All entry.
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.initialDir, MovieFolder());
    EXPECT_EQ(request.flags, OFN_PATHMUSTEXIST);
    EXPECT_EQ(request.owner, m_page->GetSafeHwnd());
    EXPECT_FALSE(m_dialogs->HadUnexpectedCall());
}

}  // namespace
