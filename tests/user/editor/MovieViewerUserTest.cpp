// The movie viewer page as a user meets it: KivoEdit installed, on a screen
// of its own under openbox, driven with the real pointer and keyboard. A
// movie whose frames show their own number (a 4 x 4 grid of black and white
// blocks) lies in the Movie folder; the user opens it from the tree, plays
// it to its end, steps the slider, captures the frame, saves it from the
// capture save window, and finds it in the picture viewer's grid.
#include <algorithm>
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>

#include "VirtualDesktop.h"
#include "EditorSession.h"
#include "NumberedMovie.h"
#include "Poll.h"
#include "ScreenPixels.h"

namespace {

using namespace kivo::usertest;

// The movie viewer page, in page coordinates.
constexpr QRect kVideo{352, 44, 320, 240};
constexpr QPoint kTreeSecondRow{18 + 80, 34 + 30};  // the movie, below the root "Movie"
constexpr QPoint kPlay{357 + 11, 289 + 11};
constexpr QPoint kCapture{406 + 38, 289 + 11};
constexpr QPoint kSliderPageRight{486 + 150, 290 + 7};
constexpr QRect kFirstSlot{352, 336, 58, 42};
// The capture save window's "저장", in its own coordinates (50 x 22 at 138, 290).
constexpr QPoint kSaveButton{138 + 25, 290 + 11};
// The picture viewer's first grid slot, in page coordinates.
constexpr QRect kGridSlot{350, 44, 64, 48};
constexpr int kFrames = 50;  // page step 49 / 20 = 2

// The number the blocks of a picture show; -1 when they show none.
int NumberShown(const QImage& image) {
    if (image.isNull()) return -1;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    imaging::Pixels pixels = imaging::Pixels::Make(rgb.width(), rgb.height(), 24);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            std::uint8_t* out = pixels.Row(y) + 3 * x;
            out[0] = static_cast<std::uint8_t>(qBlue(p));
            out[1] = static_cast<std::uint8_t>(qGreen(p));
            out[2] = static_cast<std::uint8_t>(qRed(p));
        }
    return media::test::ReadNumber(pixels);
}

TEST(MovieViewerUser, OpenPlayCaptureSaveAndFindTheFrame) {
    EditorSession session;
    ASSERT_TRUE(session.Prepare());
    const QString movie = session.Install().Path("Movie/clip.mpg");
    ASSERT_TRUE(media::test::MakeNumberedMovie(movie.toStdString(),
                                               {media::test::Kind::Mpeg1Ps, 320, 240, 25, kFrames, 12, 2, 0, 1}));
    ASSERT_TRUE(session.Launch());
    const QImage emptyGridSlot = session.GrabPage(kGridSlot);
    session.Click(EditorButton::Movies);
    const UserInput& input = session.Input();
    auto shown = [&] { return NumberShown(session.GrabPage(kVideo)); };

    // The tree is open: the movie is the row below the root.
    input.Click(session.PageAt(kTreeSecondRow.x(), kTreeSecondRow.y()));
    // Play: numbers run through the player, and the end rewinds to frame 0.
    input.Click(session.PageAt(kPlay.x(), kPlay.y()));
    EXPECT_TRUE(Eventually([&] { return shown() > 10; })) << "the movie did not play";
    session.Desktop().Snapshot("movie-playing");
    EXPECT_TRUE(Eventually([&] { return shown() == 0; })) << "the end did not rewind";

    // Three page steps of 2 on the slider show frame 6.
    for (int i = 0; i < 3; ++i) input.Click(session.PageAt(kSliderPageRight.x(), kSliderPageRight.y()));
    ASSERT_TRUE(Eventually([&] { return shown() == 6; })) << "the slider did not seek";
    const QImage emptySlot = session.GrabPage(kFirstSlot);
    input.Click(session.PageAt(kCapture.x(), kCapture.y()));
    ASSERT_TRUE(Eventually([&] { return DifferentPixels(session.GrabPage(kFirstSlot), emptySlot) > 100; }))
        << "the capture did not reach the strip";
    session.Desktop().Snapshot("movie-captured");

    // A double click on the slot opens the capture save window on it, moved
    // up only as far as it takes to stay on the screen.
    const QPoint slot = session.PageAt(kFirstSlot.x(), kFirstSlot.y());
    input.DoubleClick(session.PageAt(kFirstSlot.center().x(), kFirstSlot.center().y()));
    std::optional<ScreenWindow> saveWindow;
    const auto onSlot = [&](const QRect& r) {
        const int top = std::min(slot.y(), VirtualDesktop::kHeight - r.height());
        return r.x() == slot.x() && r.y() == top;
    };
    ASSERT_TRUE(Eventually([&] {
        for (const ScreenWindow& w : session.OtherWindows())
            if (onSlot(w.rect)) saveWindow = w;
        return saveWindow.has_value();
    })) << "no capture save window at the slot";
    session.Desktop().Snapshot("movie-save-window");

    // "저장", then Enter in the save dialog takes the proposed name Kivo0.
    input.Click(saveWindow->rect.topLeft() + kSaveButton);
    ASSERT_TRUE(Eventually([&] { return session.OtherWindows().size() >= 2; })) << "no save dialog";
    session.Desktop().Snapshot("movie-save-dialog");
    input.Key("Return");
    const QString saved = session.Install().Path("Pictures/Kivo0.jpg");
    ASSERT_TRUE(Eventually([&] { return QFileInfo(saved).size() > 0; })) << "Kivo0.jpg was not written";
    EXPECT_TRUE(Eventually([&] { return NumberShown(QImage(saved)) == 6; })) << "the saved frame is not frame 6";

    // The picture viewer's grid shows it.
    session.Click(EditorButton::Pictures);
    EXPECT_TRUE(Eventually([&] { return DifferentPixels(session.GrabPage(kGridSlot), emptyGridSlot) > 100; }))
        << "the saved frame is not in the picture viewer";
    session.Desktop().Snapshot("movie-in-pictures");
}

}  // namespace
