// KivoEdit as a user meets it: installed, on a screen of its own under
// openbox, operated with the real pointer and keyboard. The album is filled
// with pictures of one flat colour each before the program starts, so that
// what a slot or the large view shows can be told from its mean colour.
// Every step waits for what the user would see, with a deadline; the
// screenshots go to tests/user-shots in the build.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <map>
#include <vector>

#include "EditorSession.h"
#include "Poll.h"
#include "ScreenPixels.h"

namespace {

using namespace kivo::usertest;

// The picture viewer page, in page coordinates.
constexpr QRect kLargeView{7, 10, 320, 240};
constexpr QRect kTree{7, 272, 320, 244};
constexpr QRect kScrollBar{655, 44, 15, 470};
constexpr QSize kSlotSize{64, 48};
constexpr int kSlots = 32;
// The page title, right-aligned to x 685 (client coordinates).
constexpr QRect kTitle{485, 49, 200, 28};
// Mean colours of a slot and of a picture are alike within this much (JPEG
// and the reduction to a thumbnail blur the flat colour a little).
constexpr int kColourTolerance = 24;

QRect SlotRect(int k) { return {QPoint(350 + 75 * (k % 4), 44 + 60 * (k / 4)), kSlotSize}; }

// Picture i of an album: a colour of its own, far from every other's.
QRgb PictureColour(int i) { return qRgb(30 + 64 * (i % 4), 30 + 64 * (i / 4 % 4), 30 + 64 * (i / 16 % 4)); }

// Writes count pictures named p00.jpg, p01.jpg, ... (the listing order) of 4:3
// into folder, as a camera's would be; picture i has colour first + i.
void WritePictures(const QString& folder, int count, int first = 0) {
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(PictureColour(first + i));
        const QString path = QString("%1/p%2.jpg").arg(folder).arg(i, 2, 10, QChar('0'));
        ASSERT_TRUE(picture.save(path, "JPEG", 95)) << path.toStdString();
    }
}

// The middle of a rectangle, inside its edge, where a frame or border never falls.
QRect Inside(const QRect& r) { return r.adjusted(r.width() / 4, r.height() / 4, -r.width() / 4, -r.height() / 4); }

class EditorUser : public ::testing::Test {
protected:
    void TearDown() override { session.Desktop().Snapshot("end"); }

    // The mean colour of slot k's middle.
    QRgb SlotColour(int k) const { return MeanColour(session.GrabPage(Inside(SlotRect(k)))); }
    // Whether slot k shows picture i.
    bool SlotShows(int k, int i) const { return Near(SlotColour(k), PictureColour(i), kColourTolerance); }
    // Waits until slot k shows picture i.
    bool WaitForSlot(int k, int i) const {
        return Eventually([&] { return SlotShows(k, i); });
    }
    QPoint SlotMiddle(int k) const {
        const QPoint c = SlotRect(k).center();
        return session.PageAt(c.x(), c.y());
    }
    // Whether the red frame runs down the left side of slot k (2 pixels out).
    bool FramedSlot(int k) const {
        const QRect slot = SlotRect(k);
        const QImage left = session.GrabPage(QRect(slot.left() - 2, slot.top() + 4, 1, slot.height() - 8));
        for (int y = 0; y < left.height(); ++y)
            if (!IsRed(left.pixel(0, y))) return false;
        return !left.isNull();
    }
    // Every slot with no red frame beside it.
    bool NoFrame() const {
        for (int k = 0; k < kSlots; ++k)
            if (FramedSlot(k)) return false;
        return true;
    }
    QPoint ScrollBarAt(int y) const { return session.PageAt(kScrollBar.center().x(), kScrollBar.top() + y); }
    // A line down: the arrow at the bar's lower end.
    void LineDown() const { session.Input().Click(ScrollBarAt(kScrollBar.height() - 5)); }
    // A page down: the trough just above that arrow, below the thumb while
    // the grid is not at its end.
    void PageDown() const { session.Input().Click(ScrollBarAt(kScrollBar.height() - 30)); }
    QImage Button(EditorButton b) const { return session.GrabClient(EditorSession::ButtonRect(b)); }
    // Moves the pointer where no button reacts to it.
    void PointerAway() const { session.Input().MoveTo(session.At(420, 20)); }

    EditorSession session;
};

TEST_F(EditorUser, StartShowsTheShapedWindowOnThePictureViewerPage) {
    ASSERT_TRUE(session.Prepare());
    WritePictures(session.Install().Path("Pictures"), 3);
    ASSERT_TRUE(session.Launch());
    const auto main = session.MainWindow();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->rect.size(), EditorSession::kWindowSize);
    // The start page shows the album's pictures in their order.
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(WaitForSlot(k, k)) << "slot " << k;
    session.Desktop().Snapshot("start");
    // Shaped: the skin's key-coloured corner is not part of the window, so
    // the screen shows through, never magenta.
    const QRgb corner = session.GrabClient(QRect(0, 0, 1, 1)).pixel(0, 0);
    EXPECT_FALSE(qRed(corner) > 200 && qGreen(corner) < 60 && qBlue(corner) > 200);
}

TEST_F(EditorUser, EveryPageButtonShowsItsPageAndLightsWhileTheOthersGoOut) {
    ASSERT_TRUE(session.Start());
    PointerAway();
    const QRect page(EditorSession::kPageOrigin, EditorSession::kPageSize);
    struct Seen {
        EditorButton button;
        QImage page, title, selectedLook;
    };
    std::vector<Seen> seen{{EditorButton::Pictures, session.GrabClient(page), session.GrabClient(kTitle),
                            Button(EditorButton::Pictures)}};
    std::map<EditorButton, QImage> plainLook;
    for (const EditorButton b : {EditorButton::Edit, EditorButton::Movies, EditorButton::Mail, EditorButton::Share})
        plainLook[b] = Button(b);

    for (const EditorButton next : {EditorButton::Edit, EditorButton::Movies, EditorButton::Mail, EditorButton::Share,
                                    EditorButton::Pictures}) {
        SCOPED_TRACE(static_cast<int>(next));
        const Seen& before = seen.back();
        session.Click(next);
        PointerAway();
        // Another page and another title, the new button lit and the old one out.
        EXPECT_TRUE(Eventually([&] { return DifferentPixels(session.GrabClient(page), before.page) > 10000; }))
            << "the page did not change";
        EXPECT_TRUE(Eventually([&] { return DifferentPixels(session.GrabClient(kTitle), before.title) > 50; }))
            << "the title did not change";
        if (plainLook.count(before.button))
            EXPECT_TRUE(Eventually([&] { return Button(before.button) == plainLook[before.button]; }))
                << "the previous page's button stayed lit";
        else  // the start page's button: its plain look is first seen now
            plainLook[before.button] = Button(before.button);
        EXPECT_GT(DifferentPixels(Button(next), plainLook[next]), 50) << "the button did not light";
        session.Desktop().Snapshot(QString("page-%1").arg(static_cast<int>(next)));
        seen.push_back({next, session.GrabClient(page), session.GrabClient(kTitle), Button(next)});
    }
    // Round the row and back: the picture viewer page as at the start.
    EXPECT_EQ(DifferentPixels(seen.back().title, seen.front().title), 0);
    EXPECT_EQ(DifferentPixels(seen.back().selectedLook, seen.front().selectedLook), 0);
    EXPECT_NE(plainLook[EditorButton::Pictures], seen.front().selectedLook);

    // The current page's button changes nothing (the hover look is the
    // selected look too), even with the pointer on it.
    const QImage shown = session.GrabClient(page);
    session.Click(EditorButton::Pictures);
    session.Click(EditorButton::Edit);  // a change after it: the first click was handled by then
    ASSERT_TRUE(Eventually([&] { return DifferentPixels(session.GrabClient(page), shown) > 10000; }));
    session.Click(EditorButton::Pictures);
    PointerAway();  // and its tool tip with it
    EXPECT_TRUE(Eventually([&] { return DifferentPixels(session.GrabClient(page), shown) == 0; }));
}

TEST_F(EditorUser, ASecondStartRestoresTheRunningWindowAndEnds) {
    ASSERT_TRUE(session.Start());
    const auto main = session.MainWindow();
    ASSERT_TRUE(main);
    session.Click(EditorButton::Minimise);
    ASSERT_TRUE(Eventually([&] { return !session.MainWindow(); })) << "the window did not minimise";
    session.Desktop().Snapshot("minimised");

    auto second = session.Install().Start("KivoEdit");
    ASSERT_TRUE(second->WaitForExit(kDeadlineMs)) << "the second copy kept running";
    EXPECT_EQ(second->ExitCode(), 0);
    std::optional<ScreenWindow> restored;
    ASSERT_TRUE(Eventually([&] { return (restored = session.MainWindow()).has_value(); }))
        << "the running window was not restored";
    EXPECT_EQ(restored->rect, main->rect);
    int editors = 0;
    for (const auto& w : session.Desktop().Windows())
        editors += w.name == "KIVOEDIT";
    EXPECT_EQ(editors, 1);
    EXPECT_TRUE(session.Program().Running());
}

TEST_F(EditorUser, DraggingTheBodyMovesTheWindow) {
    ASSERT_TRUE(session.Start());
    const auto before = session.MainWindow();
    ASSERT_TRUE(before);
    const QPoint from = session.At(420, 20);  // the title band, no button
    const QPoint by(150, 60);
    session.Input().Drag(from, from + by);
    std::optional<ScreenWindow> after;
    EXPECT_TRUE(Eventually([&] {
        after = session.MainWindow();
        return after && after->rect.topLeft() == before->rect.topLeft() + by;
    })) << "the window is at " << (after ? after->rect.x() : -1) << "," << (after ? after->rect.y() : -1);
    session.Desktop().Snapshot("dragged");
    // And the buttons went with it: the page row still answers where it now is.
    const QImage page = session.GrabPage(QRect(QPoint(0, 0), EditorSession::kPageSize));
    session.Click(EditorButton::Edit);
    EXPECT_TRUE(Eventually(
        [&] { return DifferentPixels(session.GrabPage(QRect(QPoint(0, 0), EditorSession::kPageSize)), page) > 10000; }));
}

TEST_F(EditorUser, EscapeLeavesTheWindowOpen) {
    ASSERT_TRUE(session.Start());
    // The window has the keyboard once clicked on its body.
    session.Input().Click(session.At(420, 20));
    session.Input().Key("Escape");
    // A click after the key: once its page shows, the key was handled.
    const QImage page = session.GrabPage(QRect(QPoint(0, 0), EditorSession::kPageSize));
    session.Click(EditorButton::Share);
    ASSERT_TRUE(Eventually(
        [&] { return DifferentPixels(session.GrabPage(QRect(QPoint(0, 0), EditorSession::kPageSize)), page) > 10000; }));
    EXPECT_TRUE(session.MainWindow());
    EXPECT_TRUE(session.Program().Running());
}

TEST_F(EditorUser, TheCloseButtonEndsTheProgram) {
    ASSERT_TRUE(session.Start());
    session.Click(EditorButton::Close);
    ASSERT_TRUE(session.Program().WaitForExit(kDeadlineMs)) << "the program kept running";
    EXPECT_EQ(session.Program().ExitCode(), 0);
}

// The picture viewer page on an album of 40 pictures (2 rows more than the
// grid holds), a subfolder of 2 and a surveillance picture.
class PictureViewerUser : public EditorUser {
protected:
    static constexpr int kPictures = 40;
    // The colours of the pictures in the subfolder Trip and in the surveillance folder.
    static constexpr int kTripFirst = 50;
    static constexpr int kCctvFirst = 60;
    void SetUp() override {
        ASSERT_TRUE(session.Prepare());
        WritePictures(session.Install().Path("Pictures"), kPictures);
        WritePictures(session.Install().Path("Pictures/Trip"), 2, kTripFirst);
        WritePictures(session.Install().Path("Cctv"), 1, kCctvFirst);
        ASSERT_TRUE(session.Launch());
        ASSERT_TRUE(WaitForSlot(kSlots - 1, kSlots - 1)) << "the grid did not fill";
    }
    bool LargeViewShows(int i) const {
        return Near(MeanColour(session.GrabPage(Inside(kLargeView))), PictureColour(i), kColourTolerance);
    }
};

TEST_F(PictureViewerUser, AClickShowsThePictureLargeUnderARedFrame) {
    const QImage emptyLarge = session.GrabPage(kLargeView);
    EXPECT_TRUE(NoFrame());
    session.Input().Click(SlotMiddle(6));
    EXPECT_TRUE(Eventually([&] { return FramedSlot(6); })) << "no red frame around the clicked picture";
    EXPECT_TRUE(Eventually([&] { return LargeViewShows(6); })) << "the large view does not show it";
    session.Desktop().Snapshot("selected");
    // Another click moves the frame.
    session.Input().Click(SlotMiddle(13));
    EXPECT_TRUE(Eventually([&] { return FramedSlot(13) && !FramedSlot(6); }));
    EXPECT_TRUE(Eventually([&] { return LargeViewShows(13); }));
    EXPECT_GT(DifferentPixels(session.GrabPage(kLargeView), emptyLarge), 10000);
}

TEST_F(PictureViewerUser, ADoubleClickHandsThePictureToThePictureEditorPage) {
    PointerAway();
    const QImage editPlain = Button(EditorButton::Edit);
    const QImage title = session.GrabClient(kTitle);
    session.Input().DoubleClick(SlotMiddle(2));
    EXPECT_TRUE(Eventually([&] { return DifferentPixels(session.GrabClient(kTitle), title) > 50; }))
        << "the picture editor page did not come";
    PointerAway();
    EXPECT_TRUE(Eventually([&] { return DifferentPixels(Button(EditorButton::Edit), editPlain) > 50; }))
        << "the picture editor's button did not light";
    session.Desktop().Snapshot("handed-over");
}

TEST_F(PictureViewerUser, ScrollingMovesTheGridAndTheFrameFollowsItsPicture) {
    session.Input().Click(SlotMiddle(5));
    ASSERT_TRUE(Eventually([&] { return FramedSlot(5); }));
    struct Step {
        bool page;       // a page step, else a line step
        int first;       // the picture slot 0 shows after it
        int framedSlot;  // -1: picture 5 is above the grid
    };
    for (const Step& step :
         {Step{false, 1, 4}, Step{true, 5, 0}, Step{false, 6, -1}, Step{false, 7, -1}, Step{false, 8, -1}}) {
        SCOPED_TRACE(QString("%1 down to %2").arg(step.page ? "page" : "line").arg(step.first).toStdString());
        if (step.page) PageDown();
        else LineDown();
        EXPECT_TRUE(Eventually([&] { return SlotShows(0, step.first) && SlotShows(kSlots - 1, step.first + kSlots - 1); }))
            << "slot 0 shows " << std::hex << SlotColour(0) << ", not picture " << std::dec << step.first;
        if (step.framedSlot >= 0) EXPECT_TRUE(Eventually([&] { return FramedSlot(step.framedSlot); }));
        else EXPECT_TRUE(Eventually([&] { return NoFrame(); }));
    }
    session.Desktop().Snapshot("scrolled");
}

TEST_F(PictureViewerUser, TheTreeListsTheAlbumsFoldersAndOpensThem) {
    // Pictures: Trip (a folder), p00.jpg ... p39.jpg; then CCTV. Collapsed
    // at the start; the first row is "Pictures".
    session.Input().Click(session.PageAt(kTree.left() + 60, kTree.top() + 9));
    session.Input().Key("Right");  // opens "Pictures"
    session.Input().Key("Down");   // its first entry: the folder Trip
    EXPECT_TRUE(Eventually([&] { return SlotShows(0, kTripFirst) && SlotShows(1, kTripFirst + 1); }))
        << "the grid does not show the subfolder";
    EXPECT_TRUE(Eventually([&] { return !SlotShows(2, 2); })) << "the album's pictures stayed in the grid";
    session.Desktop().Snapshot("subfolder");

    session.Input().Key("Right");  // opens Trip
    session.Input().Key("Down");   // Trip/p00.jpg: shown large, the grid stays
    EXPECT_TRUE(Eventually([&] { return LargeViewShows(kTripFirst); })) << "the file is not shown large";
    EXPECT_TRUE(SlotShows(0, kTripFirst));

    session.Input().Key("End");  // the last row: CCTV, the surveillance folder
    EXPECT_TRUE(Eventually([&] { return SlotShows(0, kCctvFirst); })) << "the grid does not show CCTV";
    session.Desktop().Snapshot("cctv");

    session.Input().Key("Home");  // "Pictures" again
    EXPECT_TRUE(Eventually([&] { return SlotShows(0, 0) && SlotShows(kSlots - 1, kSlots - 1); }))
        << "the grid does not show the album again";
}

}  // namespace
