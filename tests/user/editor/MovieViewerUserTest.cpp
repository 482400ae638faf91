// The movie viewer page as a user meets it: KivoEdit installed, on a screen
// of its own under openbox, driven with the real pointer and keyboard. A
// movie whose frames show their own number (a 4 x 4 grid of black and white
// blocks) lies in the Movie folder; the user opens it from the tree, plays
// it to its end, steps the slider, captures the frame, saves it from the
// capture save window, and finds it in the picture viewer's grid. And the
// whole way of a movie: recorded in KivoView from its test camera, turned
// into MPEG by MpegPack started from KivoView's button, then opened, played
// and captured in KivoEdit on the same screen.
#include <algorithm>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "VirtualDesktop.h"
#include "EditorSession.h"
#include "NumberedMovie.h"
#include "Poll.h"
#include "ScreenPixels.h"
#include "ViewerSession.h"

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
// The tree's rows are 16 pixels apart.
constexpr int kTreeRow = 16;

// KivoView's record and MPEG buttons (40 x 52 at these client positions).
constexpr QRect kRecordButton{61, 73, 40, 52};
constexpr QRect kMpegButton{187, 73, 40, 52};
// MpegPack: its caption and start button, in its own coordinates.
constexpr const char* kPackCaption = "MPEG 압축";
constexpr QPoint kPackStart{122 + 29, 144 + 9};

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

// Clicks Capture and waits until the first slot of the strip shows a picture.
bool CaptureToFirstSlot(EditorSession& session) {
    const QImage emptySlot = session.GrabPage(kFirstSlot);
    session.Input().Click(session.PageAt(kCapture.x(), kCapture.y()));
    const bool captured =
        Eventually([&] { return DifferentPixels(session.GrabPage(kFirstSlot), emptySlot) > 100; });
    session.Desktop().Snapshot("movie-captured");
    return captured;
}

// Saves the capture in the first slot as a user does: a double click on the
// slot opens the capture save window on it (moved up only as far as it takes
// to stay on the screen), "저장" opens the save dialog, and Enter takes the
// proposed name Kivo0. Returns the file once it is written, or an empty
// string with a failure added.
QString SaveFirstCapture(EditorSession& session) {
    const UserInput& input = session.Input();
    const QPoint slot = session.PageAt(kFirstSlot.x(), kFirstSlot.y());
    input.DoubleClick(session.PageAt(kFirstSlot.center().x(), kFirstSlot.center().y()));
    std::optional<ScreenWindow> saveWindow;
    const auto onSlot = [&](const QRect& r) {
        const int top = std::min(slot.y(), VirtualDesktop::kHeight - r.height());
        return r.x() == slot.x() && r.y() == top;
    };
    if (!Eventually([&] {
            for (const ScreenWindow& w : session.OtherWindows())
                if (onSlot(w.rect)) saveWindow = w;
            return saveWindow.has_value();
        })) {
        ADD_FAILURE() << "no capture save window at the slot";
        return {};
    }
    session.Desktop().Snapshot("movie-save-window");

    input.Click(saveWindow->rect.topLeft() + kSaveButton);
    if (!Eventually([&] { return session.OtherWindows().size() >= 2; })) {
        ADD_FAILURE() << "no save dialog";
        return {};
    }
    session.Desktop().Snapshot("movie-save-dialog");
    input.Key("Return");
    const QString saved = session.Install().Path("Pictures/Kivo0.jpg");
    if (!Eventually([&] { return QFileInfo(saved).size() > 0; })) {
        ADD_FAILURE() << "Kivo0.jpg was not written";
        return {};
    }
    return saved;
}

// Whether the picture viewer's first grid slot shows a picture where it
// showed emptyGridSlot before anything was saved.
bool ShownInPictureViewer(EditorSession& session, const QImage& emptyGridSlot) {
    session.Click(EditorButton::Pictures);
    const bool shown =
        Eventually([&] { return DifferentPixels(session.GrabPage(kGridSlot), emptyGridSlot) > 100; });
    session.Desktop().Snapshot("movie-in-pictures");
    return shown;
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
    ASSERT_TRUE(CaptureToFirstSlot(session)) << "the capture did not reach the strip";

    const QString saved = SaveFirstCapture(session);
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_TRUE(Eventually([&] { return NumberShown(QImage(saved)) == 6; })) << "the saved frame is not frame 6";
    EXPECT_TRUE(ShownInPictureViewer(session, emptyGridSlot)) << "the saved frame is not in the picture viewer";
}

// The files of a folder with the given suffix.
QStringList FilesIn(const QString& folder, const QString& suffix) {
    return QDir(folder).entryList({"*." + suffix}, QDir::Files, QDir::Name);
}

TEST(MovieViewerUser, ARecordingConvertedByMpegPackPlaysAndItsFrameIsSavedAsAPicture) {
    ViewerSession viewer;
    ASSERT_TRUE(viewer.Start());
    const UserInput& input = viewer.Input();
    const QString movies = viewer.Install().Path("Movie");

    // A few seconds of the test camera: the record button, the file grows
    // past a megabyte, the record button again, and the size settles.
    input.Click(viewer.At(kRecordButton.center().x(), kRecordButton.center().y()));
    ASSERT_TRUE(Eventually([&] { return !FilesIn(movies, "avi").isEmpty(); })) << "no recording file appeared";
    const QString avi = movies + "/" + FilesIn(movies, "avi").first();
    ASSERT_TRUE(Eventually([&] { return QFileInfo(avi).size() > 1000000; }, 60000)) << "the recording did not grow";
    viewer.Desktop().Snapshot("recording");
    input.Click(viewer.At(kRecordButton.center().x(), kRecordButton.center().y()));
    qint64 size = -1;
    ASSERT_TRUE(Eventually([&] {
        QThread::msleep(500);  // looks further apart than the recorder's writes
        const qint64 now = QFileInfo(avi).size();
        return std::exchange(size, now) == now;
    })) << "the recording did not stop";

    // The MPEG button starts MpegPack on that recording; its start button
    // converts it, and the completion box's OK ends it.
    input.Click(viewer.At(kMpegButton.center().x(), kMpegButton.center().y()));
    std::optional<ScreenWindow> pack;
    ASSERT_TRUE(Eventually([&] { return (pack = viewer.Desktop().WindowNamed(kPackCaption)).has_value(); }))
        << "MpegPack did not come up";
    viewer.Desktop().Snapshot("mpegpack");
    input.Click(pack->rect.topLeft() + kPackStart);
    const auto packWindows = [&] {
        int windows = 0;
        for (const auto& w : viewer.Desktop().Windows(pack->pid)) windows += !w.overrideRedirect;
        return windows;
    };
    ASSERT_TRUE(Eventually([&] { return packWindows() >= 2; }, 120000)) << "no completion box";
    viewer.Desktop().Snapshot("converted");
    input.Key("Return");
    // Started with KivoView's window to tell, MpegPack ends with the box.
    EXPECT_TRUE(Eventually([&] { return packWindows() == 0; })) << "MpegPack did not end with its box";
    const QString mpeg = QFileInfo(avi).path() + "/" + QFileInfo(avi).completeBaseName() + ".mpg";
    ASSERT_GT(QFileInfo(mpeg).size(), 10000) << mpeg.toStdString();

    // KivoEdit on the same screen and album: the Movie tree lists the
    // recording and below it the MPEG file.
    EditorSession editor(viewer);
    ASSERT_TRUE(editor.Launch());
    const QImage emptyGridSlot = editor.GrabPage(kGridSlot);
    editor.Click(EditorButton::Movies);
    const auto video = [&] { return editor.GrabPage(kVideo); };
    input.Click(editor.PageAt(kTreeSecondRow.x(), kTreeSecondRow.y() + kTreeRow));
    // Opened: the first frame of the camera's picture fills the video area.
    ASSERT_TRUE(Eventually([&] { return ColourCount(video()) > 100; })) << "the MPEG file did not open";
    const QImage first = video();
    editor.Desktop().Snapshot("opened");

    // Play: the picture moves, and at the end it is back at the first frame.
    input.Click(editor.PageAt(kPlay.x(), kPlay.y()));
    EXPECT_TRUE(Eventually([&] { return MeanDifference(video(), first) > 10; })) << "the movie did not play";
    editor.Desktop().Snapshot("playing");
    EXPECT_TRUE(Eventually([&] { return MeanDifference(video(), first) < 1; }, 60000))
        << "the end did not rewind";

    // Three page steps on the slider: another frame, standing still.
    for (int i = 0; i < 3; ++i) input.Click(editor.PageAt(kSliderPageRight.x(), kSliderPageRight.y()));
    QImage shown;
    ASSERT_TRUE(Eventually([&] {
        const QImage now = video();
        const bool settled = MeanDifference(now, first) > 10 && now == shown;
        shown = now;
        return settled;
    })) << "the slider did not seek";
    ASSERT_TRUE(CaptureToFirstSlot(editor)) << "the capture did not reach the strip";

    // The saved picture is the frame shown (up to its JPEG coding), not the first one.
    const QString saved = SaveFirstCapture(editor);
    ASSERT_FALSE(saved.isEmpty());
    QImage picture;
    ASSERT_TRUE(Eventually([&] { return !(picture = QImage(saved)).isNull(); }));
    const QImage savedRgb = picture.convertToFormat(shown.format());
    // (About 2 from the frame shown; the camera's picture moves enough in a
    // few frames to put the first frame some 40 away.)
    EXPECT_LT(MeanDifference(savedRgb, shown), 6) << "the saved picture is not the frame shown";
    EXPECT_GT(MeanDifference(savedRgb, first), 15) << "the saved picture is the first frame";
    EXPECT_TRUE(ShownInPictureViewer(editor, emptyGridSlot)) << "the saved frame is not in the picture viewer";
}

}  // namespace
