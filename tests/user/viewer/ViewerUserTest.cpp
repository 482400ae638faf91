// KivoView as a user meets it: installed, on a screen of its own under
// openbox, on the built-in test camera, operated with the real pointer.
// Every step waits for what the user would see (a window, pixels, a file),
// with a deadline; the screenshots go to tests/user-shots in the build.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "Poll.h"
#include "ScreenPixels.h"
#include "ViewerSession.h"

namespace {

using namespace kivo::usertest;

// Client positions of the main window's controls (top-left corners).
constexpr QPoint kClose{351, 7};
constexpr QPoint kAlbumMenu{15, 41};
constexpr QPoint kModeMenu{48, 41};
constexpr QPoint kOptionsMenu{138, 41};
constexpr QPoint kResolutionMenu{293, 66};
constexpr QPoint kLive{19, 73};
constexpr QPoint kRecord{61, 73};
constexpr QPoint kStill{103, 73};
constexpr QPoint kSurveillance{145, 73};
constexpr QSize kToolSize{40, 52};
constexpr QPoint kFirstThumbnail{8, 132};
constexpr QSize kThumbnailSize{63, 48};
// Popup menu rows: 3 pixels above the first, 17 each.
constexpr int kMenuTop = 3;
constexpr int kMenuRow = 17;

QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

class ViewerUser : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.Start()); }
    void TearDown() override { session.Desktop().Snapshot("end"); }

    QPoint Middle(QPoint topLeft, QSize size) const {
        return session.At(topLeft.x() + size.width() / 2, topLeft.y() + size.height() / 2);
    }
    QPoint Tool(QPoint topLeft) const { return Middle(topLeft, kToolSize); }
    QPoint Thumbnail(int k) const {
        return Middle(kFirstThumbnail + QPoint(70 * (k % 5), 55 * (k / 5)), kThumbnailSize);
    }
    // Waits for a popup menu and returns it.
    std::optional<ScreenWindow> WaitForPopup() {
        std::optional<ScreenWindow> popup;
        Eventually([&] {
            const auto popups = session.Desktop().Popups();
            for (const auto& w : popups)
                if (w.rect.height() > kMenuRow) popup = w;
            return popup.has_value();
        });
        return popup;
    }
    // Opens the menu of a menu button and clicks its row (0 first, separators count 5 pixels).
    void ChooseFromMenu(QPoint button, QSize buttonSize, int rowTop) {
        session.Input().Click(Middle(button, buttonSize));
        const auto popup = WaitForPopup();
        ASSERT_TRUE(popup) << "no menu opened";
        session.Desktop().Snapshot("menu");
        session.Input().Click(popup->rect.topLeft() + QPoint(30, rowTop + kMenuRow / 2));
        // A tool tip may come up where the pointer now rests; the menu must go.
        ASSERT_TRUE(Eventually([&] {
            for (const auto& w : session.Desktop().Popups())
                if (w.id == popup->id) return false;
            return true;
        })) << "the menu stayed open";
    }
    // Takes one still picture and waits until the first thumbnail shows it.
    void TakeStill() {
        const QImage before = session.GrabClient(QRect(kFirstThumbnail, kThumbnailSize));
        session.Input().Click(Tool(kStill));
        ASSERT_TRUE(Eventually([&] {
            return DifferentPixels(session.GrabClient(QRect(kFirstThumbnail, kThumbnailSize)), before) > 500;
        })) << "the still picture did not reach the album";
    }

    ViewerSession session;
};

TEST_F(ViewerUser, StartPlacesTheWindowsAndDrawsTheLivePictureAtItsOwnProportions) {
    const auto main = session.MainWindow();
    const auto preview = session.PreviewWindow();
    ASSERT_TRUE(main && preview);
    session.Desktop().Snapshot("start");
    EXPECT_EQ(main->rect.topRight(), QPoint(VirtualDesktop::kWidth - 1, 0));
    EXPECT_EQ(main->rect.size(), QSize(384, 336));
    EXPECT_EQ(preview->rect.right(), VirtualDesktop::kWidth - 1);
    EXPECT_EQ(preview->rect.top(), main->rect.bottom() + 1);
    // The test camera gives 320 x 240; the window shows it at that size
    // (one pixel lower, as placed), not stretched into another shape.
    EXPECT_EQ(preview->rect.width(), 320);
    EXPECT_NEAR(preview->rect.height(), 240, 1);
    // And the picture is really drawn: not one flat colour.
    const QImage picture = session.Desktop().Grab(preview->rect);
    EXPECT_GT(DifferentPixels(picture, QImage(picture.size(), picture.format())), picture.width() * picture.height() / 2);
}

TEST_F(ViewerUser, TheCloseButtonEndsTheProgram) {
    session.Input().Click(Middle(kClose, QSize(20, 20)));
    ASSERT_TRUE(session.Program().WaitForExit(20000));
    EXPECT_EQ(session.Program().ExitCode(), 0);
}

TEST_F(ViewerUser, AToolButtonShowsItsHoverLookAndTipWhileThePointerRestsOnIt) {
    // The upper part of the button: the tip shows below the pointer.
    const QRect still(kStill, QSize(kToolSize.width(), 20));
    session.Input().MoveTo(session.At(200, 20));  // the window's title band
    const QImage normal = session.GrabClient(still);
    session.Input().MoveTo(Tool(kStill));
    EXPECT_TRUE(Eventually([&] { return DifferentPixels(session.GrabClient(still), normal) > 50; }))
        << "the still-picture button kept its normal look under the pointer";
    EXPECT_TRUE(Eventually([&] { return !session.Desktop().Popups().empty(); })) << "no tool tip appeared";
    session.Desktop().Snapshot("hover");
    // Away from the button the normal look comes back and the tip goes.
    session.Input().MoveTo(session.At(200, 20));
    EXPECT_TRUE(Eventually([&] { return DifferentPixels(session.GrabClient(still), normal) == 0; }));
    EXPECT_TRUE(Eventually([&] { return session.Desktop().Popups().empty(); }));
}

TEST_F(ViewerUser, TheStillButtonPutsThePictureIntoTheAlbum) {
    TakeStill();
    session.Desktop().Snapshot("still");
}

TEST_F(ViewerUser, AClickOnAThumbnailDrawsTheRedFrameAroundIt) {
    TakeStill();
    session.Input().Click(Thumbnail(0));
    // The frame runs from two pixels above and left of the view.
    const QPoint corner = kFirstThumbnail - QPoint(2, 2);
    EXPECT_TRUE(Eventually([&] {
        const QImage left = session.GrabClient(QRect(corner.x(), corner.y() + 10, 1, 30));
        for (int y = 0; y < left.height(); ++y)
            if (!IsRed(left.pixel(0, y))) return false;
        return true;
    })) << "no red frame around the clicked thumbnail";
    session.Desktop().Snapshot("selected");
}

TEST_F(ViewerUser, ADoubleClickOnAThumbnailOpensThePictureWhichSaveWritesToAFile) {
    TakeStill();
    session.Input().DoubleClick(Thumbnail(0));
    std::optional<ScreenWindow> view;
    ASSERT_TRUE(Eventually([&] {
        for (const auto& w : session.OtherWindows())
            if (w.rect.width() == 320 + 25 && w.rect.height() == 240 + 80) view = w;
        return view.has_value();
    })) << "the picture view did not open";
    const auto main = session.MainWindow();
    ASSERT_TRUE(main);
    EXPECT_EQ(view->rect.right() + 1, main->rect.left());
    EXPECT_EQ(view->rect.top(), main->rect.top() + 20);
    session.Desktop().Snapshot("picture-view");

    // The save button sits below the picture, left of the middle.
    const int middle = view->rect.width() / 2;
    session.Input().Click(view->rect.topLeft() + QPoint(middle - 10 - 25, 240 + 50 + 11));
    std::optional<ScreenWindow> dialog;
    ASSERT_TRUE(Eventually([&] {
        for (const auto& w : session.OtherWindows())
            if (w.name == "Save Picture Image") dialog = w;
        return dialog.has_value();
    })) << "no save dialog";
    session.Desktop().Snapshot("save-dialog");
    session.Input().Key("Return");  // the offered name, Kivo0, as JPEG
    const QString saved = session.Install().Path("Pictures/Kivo0.jpg");
    EXPECT_TRUE(Eventually([&] { return QFileInfo(saved).size() > 1000; })) << saved.toStdString();
}

TEST_F(ViewerUser, TheRecordButtonRecordsAMovieUntilPressedAgain) {
    const QString movies = session.Install().Path("Movie");
    session.Input().Click(Tool(kRecord));
    ASSERT_TRUE(Eventually([&] { return !FilesIn(movies).isEmpty(); })) << "no recording file appeared";
    const QString file = movies + "/" + FilesIn(movies).first();
    // It grows while the recording runs.
    ASSERT_TRUE(Eventually([&] { return QFileInfo(file).size() > 100000; }));
    session.Desktop().Snapshot("recording");
    session.Input().Click(Tool(kRecord));
    // Stopped: the size settles, and the live picture runs again.
    qint64 size = -1;
    EXPECT_TRUE(Eventually([&] {
        const qint64 now = QFileInfo(file).size();
        return std::exchange(size, now) == now;
    }));
    EXPECT_TRUE(file.endsWith(".avi"));
}

TEST_F(ViewerUser, SurveillanceStoresTheChangingPicturesUntilSwitchedOff) {
    const QString cctv = session.Install().Path("Cctv");
    session.Input().Click(Tool(kSurveillance));
    // The test camera's picture moves, so every frame after the first differs.
    ASSERT_TRUE(Eventually([&] { return FilesIn(cctv).size() >= 2; })) << "no surveillance pictures";
    EXPECT_TRUE(FilesIn(cctv).contains("cctv000.jpg"));
    session.Desktop().Snapshot("surveillance");
    session.Input().Click(Tool(kSurveillance));
    int count = -1;
    EXPECT_TRUE(Eventually([&] {
        const int now = static_cast<int>(FilesIn(cctv).size());
        if (now == count) return true;
        count = now;
        QThread::msleep(1200);  // more than two surveillance ticks between looks
        return false;
    })) << "pictures are still being stored after switching off";
}

// A camera keeps its controls when the capture is rebuilt for the recording.
TEST_F(ViewerUser, BrightnessSetOnTheSettingsPageStaysWhenARecordingStarts) {
    const auto preview = session.PreviewWindow();
    ASSERT_TRUE(preview);
    const double plain = Brightness(session.Desktop().Grab(preview->rect));
    ChooseFromMenu(kOptionsMenu, QSize(48, 20), kMenuTop);  // "Video Proc Amp"
    std::optional<ScreenWindow> page;
    ASSERT_TRUE(Eventually([&] {
        for (const auto& w : session.OtherWindows())
            if (w.name == "Video Proc Amp") page = w;
        return page.has_value();
    })) << "no settings page";
    session.Input().Key("End");  // the brightness slider has the focus: to its top, 64
    session.Desktop().Snapshot("page");
    session.Input().Key("Escape");
    ASSERT_TRUE(Eventually([&] { return session.OtherWindows().empty(); })) << "the settings page stayed open";
    ASSERT_TRUE(Eventually([&] { return Brightness(session.Desktop().Grab(preview->rect)) > plain + 30; }))
        << "the brightness did not reach the picture";

    session.Input().Click(Tool(kRecord));
    const QString movies = session.Install().Path("Movie");
    ASSERT_TRUE(Eventually([&] {
        const QStringList files = FilesIn(movies);
        return !files.isEmpty() && QFileInfo(movies + "/" + files.first()).size() > 100000;
    })) << "the recording did not start";
    session.Desktop().Snapshot("recording");
    EXPECT_GT(Brightness(session.Desktop().Grab(preview->rect)), plain + 30)
        << "the brightness went back when the recording started";
    session.Input().Click(Tool(kRecord));
}

TEST_F(ViewerUser, TheModeMenuTakesAStillPicture) {
    const QImage before = session.GrabClient(QRect(kFirstThumbnail, kThumbnailSize));
    ChooseFromMenu(kModeMenu, QSize(40, 20), kMenuTop + kMenuRow * 1);  // "스틸 사진(Snapshot)"
    EXPECT_TRUE(Eventually([&] {
        return DifferentPixels(session.GrabClient(QRect(kFirstThumbnail, kThumbnailSize)), before) > 500;
    }));
}

TEST_F(ViewerUser, TheAlbumMenuClearsTheAlbum) {
    TakeStill();
    const QImage taken = session.GrabClient(QRect(kFirstThumbnail, kThumbnailSize));
    ChooseFromMenu(kAlbumMenu, QSize(30, 20), kMenuTop + kMenuRow * 1);  // "사진 전부 지우기(Clear)"
    EXPECT_TRUE(Eventually([&] {
        return DifferentPixels(session.GrabClient(QRect(kFirstThumbnail, kThumbnailSize)), taken) > 500;
    })) << "the thumbnail still shows the picture";
}

TEST_F(ViewerUser, TheLiveButtonStopsAndRestartsThePicture) {
    const auto preview = session.PreviewWindow();
    ASSERT_TRUE(preview);
    session.Input().Click(Tool(kLive));
    // Stopped: the picture no longer changes.
    QImage last;
    ASSERT_TRUE(Eventually([&] {
        const QImage now = session.Desktop().Grab(preview->rect);
        const bool still = now == last;
        last = now;
        QThread::msleep(300);  // several frames of the running picture
        return still;
    }));
    session.Input().Click(Tool(kLive));
    EXPECT_TRUE(Eventually([&] { return session.Desktop().Grab(preview->rect) != last; }));
}

TEST_F(ViewerUser, ThePreviewWindowFollowsTheMouseWhenDraggedByItsBody) {
    const auto before = session.PreviewWindow();
    ASSERT_TRUE(before);
    const QPoint from = before->rect.center();
    const QPoint by(-300, 80);
    session.Input().Drag(from, from + by);
    std::optional<ScreenWindow> after;
    EXPECT_TRUE(Eventually([&] {
        after = session.PreviewWindow();
        return after && after->rect.topLeft() == before->rect.topLeft() + by;
    })) << "the preview window is at " << (after ? after->rect.x() : -1) << "," << (after ? after->rect.y() : -1)
        << " instead of " << (before->rect.x() + by.x()) << "," << (before->rect.y() + by.y());
    session.Desktop().Snapshot("dragged");
}

TEST_F(ViewerUser, PictureSizeChangesKeepThePreviewWindowsRightEdgeAndTop) {
    const auto start = session.PreviewWindow();
    ASSERT_TRUE(start);
    struct Step {
        int row;  // in the menu of class 2: 640, 352, 320, 176, 160, 128, 80
        QSize size;
    };
    for (const Step& step : {Step{0, {640, 480}}, Step{4, {160, 120}}, Step{2, {320, 240}}}) {
        SCOPED_TRACE(step.size.width());
        ChooseFromMenu(kResolutionMenu, QSize(64, 22), kMenuTop + kMenuRow * step.row);
        std::optional<ScreenWindow> now;
        EXPECT_TRUE(Eventually([&] {
            now = session.PreviewWindow();
            return now && now->rect.width() == step.size.width();
        }));
        ASSERT_TRUE(now);
        session.Desktop().Snapshot(QString("size-%1").arg(step.size.width()));
        EXPECT_EQ(now->rect.right(), start->rect.right());
        EXPECT_EQ(now->rect.top(), start->rect.top());
        EXPECT_NEAR(now->rect.height(), step.size.height(), 1);
    }
}

}  // namespace
