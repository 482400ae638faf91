// Window handles, messages, timers, regions and controls of the window layer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <unistd.h>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/Bitmap.h"
#include "platform/core/Controls.h"
#include "platform/core/Static.h"
#include "platform/core/Window.h"
#include "platform/core/WindowRegistry.h"

using namespace platform;

namespace {

// Records every message it receives and answers with a fixed result.
class RecordingWindow : public Window {
public:
    struct Received { UINT message; WPARAM wParam; LPARAM lParam; };
    std::vector<Received> received;
    LRESULT answer = 0;
    // Messages not listed here are handled but not recorded, so the creation and paint traffic
    // does not disturb the counts.
    std::vector<UINT> watched{WM_USER + 1, WM_TIMER, WM_LBUTTONDOWN, WM_CLOSE, WM_DESTROY};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (std::find(watched.begin(), watched.end(), message) != watched.end()) {
            received.push_back({message, wParam, lParam});
            // Only this message is answered here. The others go on to the base after being
            // recorded, so timers, closing and destruction keep their default effect.
            if (message == WM_USER + 1) return answer;
        }
        return Window::WindowProc(message, wParam, lParam);
    }
};

// Works on the recorded list, which belongs to the C++ object and so can still be read after the
// window is destroyed.
std::size_t Count(const RecordingWindow& w, UINT message) {
    return static_cast<std::size_t>(std::count_if(w.received.begin(), w.received.end(),
                                                  [&](const auto& r) { return r.message == message; }));
}

}  // namespace

TEST(WindowTest, HandleNamesProcessAndWindowAndSendReturnsResult) {
    RecordingWindow window;
    ASSERT_TRUE(window.Create("handle test", RECT{0, 0, 50, 40}));
    const HWND hwnd = window.GetSafeHwnd();
    // The process id can be read back from the handle itself.
    EXPECT_EQ(HandleProcess(hwnd), ::getpid());
    EXPECT_EQ(Window::FromHandle(hwnd), &window);
    window.answer = 77;
    // SendMessage runs the window procedure before it returns, so both the answer and the record
    // are there at once. The negative -6 checks that lParam keeps its sign.
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 5, -6), 77);
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].wParam, 5u);
    EXPECT_EQ(window.received[0].lParam, -6);
    EXPECT_EQ(FindWindow("handle test"), hwnd);
    EXPECT_EQ(FindWindow("no such caption"), 0);
}

TEST(WindowTest, PostedMessageArrivesLaterAndDeadHandleAnswersZero) {
    RecordingWindow window;
    window.Create("post test", RECT{0, 0, 10, 10});
    const HWND hwnd = window.GetSafeHwnd();
    EXPECT_TRUE(PostMessage(hwnd, WM_USER + 1, 1, 2));
    // Posting only queues the message; nothing arrives until the event loop runs, which the next
    // line does while it waits.
    EXPECT_TRUE(window.received.empty());
    QTRY_COMPARE_WITH_TIMEOUT(window.received.size(), std::size_t{1}, 5000);

    window.DestroyWindow();
    EXPECT_EQ(Count(window, WM_DESTROY), 1u);
    EXPECT_FALSE(IsWindow(hwnd));
    // With the window gone, sending answers 0 and not an error, so 0 alone does not show that a
    // window handled the message.
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 1), 0);
    EXPECT_FALSE(PostMessage(hwnd, WM_USER + 1));
}

// A worker posts to a window: the messages arrive on the window's thread in
// the order posted; those for a window gone before delivery are dropped.
TEST(WindowTest, PostFromAWorkerThreadArrivesInOrderOrIsDroppedForAGoneWindow) {
    RecordingWindow window;
    window.Create("worker post test", RECT{0, 0, 10, 10});
    const HWND hwnd = window.GetSafeHwnd();
    // The worker holds only the handle, never the window object. The join means that all 100
    // messages are posted before this thread starts to deliver them.
    std::thread([hwnd] {
        for (WPARAM i = 0; i < 100; ++i) PostMessage(hwnd, WM_USER + 1, i, 0);
    }).join();
    QTRY_COMPARE_WITH_TIMEOUT(window.received.size(), std::size_t{100}, 5000);
    // The loop counter travelled as wParam, so entry i must hold i if the order was kept.
    for (std::size_t i = 0; i < window.received.size(); ++i) EXPECT_EQ(window.received[i].wParam, i);

    auto gone = std::make_unique<RecordingWindow>();
    gone->Create("gone before delivery", RECT{0, 0, 10, 10});
    const HWND goneHandle = gone->GetSafeHwnd();
    std::thread([goneHandle] { PostMessage(goneHandle, WM_USER + 1, 1, 0); }).join();
    gone.reset();  // the posted message still waits in the queue
    // Runs the event loop with the message still queued, so its delivery has to cope with the
    // destroyed window.
    QTest::qWait(50);
    EXPECT_FALSE(IsWindow(goneHandle));
}

TEST(WindowTest, TimerTicksWithItsIdUntilKilledAndRestartsOnSecondSet) {
    RecordingWindow window;
    window.Create("timer test", RECT{0, 0, 10, 10});
    EXPECT_EQ(window.SetTimer(7, 5), 7u);
    EXPECT_EQ(window.SetTimer(7, 5), 7u);  // restart, not a second timer
    // Waits for two ticks, since one could come from a timer that fires only once.
    QTRY_VERIFY_WITH_TIMEOUT(Count(window, WM_TIMER) >= 2, 5000);
    for (const auto& r : window.received) {
        if (r.message == WM_TIMER) {
            EXPECT_EQ(r.wParam, 7u);
        }
    }
    EXPECT_TRUE(window.KillTimer(7));
    // The second kill fails, which shows that setting timer 7 twice left just one timer to remove.
    EXPECT_FALSE(window.KillTimer(7));
    const std::size_t ticks = Count(window, WM_TIMER);
    // Eight periods of 5 ms, long enough for a timer that was still alive to add ticks.
    QTest::qWait(40);
    EXPECT_EQ(Count(window, WM_TIMER), ticks);
}

TEST(WindowTest, RegionClipsInputOfChildWindow) {
    Window parent;
    parent.Create("region parent", RECT{0, 0, 100, 100});
    RecordingWindow child;
    child.Create("", RECT{0, 0, 100, 100}, &parent);
    // The region covers the left half of the child, x from 0 to 50, and its ownership passes to
    // the window.
    child.SetWindowRgn(std::make_unique<Region>(RECT{0, 0, 50, 100}));
    parent.ShowWindow(SW_SHOW);
    QVERIFY(QTest::qWaitForWindowExposed(parent.Widget()));

    // Clicks go to the native window, so Qt itself picks the widget under the point and respects
    // the region. A click sent to the child's widget would skip that choice. Here x = 75 is inside
    // the child but outside its region.
    QTest::mouseClick(parent.Widget()->windowHandle(), Qt::LeftButton, {}, QPoint(75, 50));
    EXPECT_EQ(Count(child, WM_LBUTTONDOWN), 0u);
    QTest::mouseClick(parent.Widget()->windowHandle(), Qt::LeftButton, {}, QPoint(25, 50));
    EXPECT_EQ(Count(child, WM_LBUTTONDOWN), 1u);

    // An empty region leaves nothing clickable.
    child.SetWindowRgn(std::make_unique<Region>());
    QTest::mouseClick(parent.Widget()->windowHandle(), Qt::LeftButton, {}, QPoint(25, 50));
    // The same point counted a moment ago; a total still at 1 means that this click did not
    // arrive.
    EXPECT_EQ(Count(child, WM_LBUTTONDOWN), 1u);
}

TEST(WindowTest, CloseFromWindowSystemBecomesWmClose) {
    RecordingWindow window;
    window.Create("close test", RECT{0, 0, 10, 10});
    window.ShowWindow(SW_SHOW);
    window.Widget()->close();
    // Closing the widget must pass through WM_CLOSE first, so that a window can handle it before
    // anything is destroyed.
    EXPECT_EQ(Count(window, WM_CLOSE), 1u);
    EXPECT_EQ(Count(window, WM_DESTROY), 1u);  // the default handling destroys the window
}

TEST(WindowTest, StaticBitmapControlSizesToBitmapAndReturnsPreviousHandle) {
    Window parent;
    parent.Create("static parent", RECT{0, 0, 100, 100});
    QWidget* control = CreateControl("STATIC", parent.Widget(), WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY, "");
    ASSERT_NE(control, nullptr);
    Static label;
    ASSERT_TRUE(label.Attach(control));
    Bitmap first(30, 20), second(12, 8);
    // Each call hands back the bitmap that was set before, and null stands for none.
    EXPECT_EQ(label.SetBitmap(&first), nullptr);
    EXPECT_EQ(label.GetClientRect(), (RECT{0, 0, 30, 20}));
    // Compared by address: the control returns the very object it was given.
    EXPECT_EQ(label.SetBitmap(&second), &first);
    EXPECT_EQ(label.GetClientRect(), (RECT{0, 0, 12, 8}));
    // Setting null also takes the last bitmap off the control before the two local bitmaps go out
    // of scope.
    EXPECT_EQ(label.SetBitmap(nullptr), &second);
}

TEST(WindowTest, UnboundWidgetGetsPlainWindowAndRebindingKeepsHandle) {
    Window parent;
    parent.Create("bind parent", RECT{0, 0, 100, 100});
    QWidget* control = CreateControl("STATIC", parent.Widget(), WS_CHILD | SS_NOTIFY, "x");
    // The control was not made from a template, so its id is set by hand; GetDlgItem finds it by
    // this property.
    control->setProperty("kivo_id", 42);
    Window* plain = parent.GetDlgItem(42);
    ASSERT_NE(plain, nullptr);
    // Read before the rebinding, because the checks below use the handle and no longer go through
    // plain.
    const HWND hwnd = plain->GetSafeHwnd();
    RecordingWindow typed;
    ASSERT_TRUE(typed.SubclassDlgItem(42, &parent));
    EXPECT_EQ(typed.GetSafeHwnd(), hwnd);
    // The handle now leads to the typed object, so code that stored it earlier reaches the new
    // window procedure without change.
    EXPECT_EQ(Window::FromHandle(hwnd), &typed);
    typed.answer = 3;
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 1), 3);
    EXPECT_EQ(typed.GetWindowText(), "x");
}

TEST(WindowTest, IconIsCopiedFromThePictureKeyedByMagentaAndCanBeCleared) {
    RecordingWindow window;
    ASSERT_TRUE(window.Create("icon test", RECT{0, 0, 50, 40}));
    {
        Bitmap icon(32, 32);
        icon.Fill(RGB(40, 90, 160));
        icon.SetPixel(0, 0, RGB(255, 0, 255));
        icon.SetPixel(31, 31, RGB(255, 0, 255));
        icon.SetPixel(1, 0, RGB(254, 0, 255));  // near magenta is a colour of its own
        window.SetIcon(&icon, true);
    }  // the window keeps its own copy
    ASSERT_FALSE(window.Widget()->windowIcon().isNull());
    // ARGB32 keeps colours unmultiplied by alpha, so pixels can be compared exactly. qRgb sets
    // alpha to 255, so the equality checks below also prove those pixels opaque.
    const QImage shown = window.Widget()->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(31, 31)), 0);
    EXPECT_EQ(shown.pixel(1, 0), qRgb(254, 0, 255));
    EXPECT_EQ(shown.pixel(10, 10), qRgb(40, 90, 160));
    window.SetIcon(nullptr, true);
    EXPECT_TRUE(window.Widget()->windowIcon().isNull());
}
