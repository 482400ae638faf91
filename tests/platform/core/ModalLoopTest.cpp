// RunModalLoop: a nested loop that lasts as long as its window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "platform/core/Controls.h"
#include "platform/core/ModalLoop.h"
#include "platform/core/Window.h"

using namespace platform;

namespace {

// Runs `action` from inside the loop; a watchdog destroys the window after a
// generous bound so a failing test ends instead of hanging.
class ModalLoopTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.CreateEx(0, "modal", WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50})); }

    bool RunWith(const std::function<void()>& action) {
        QTimer start;
        start.setSingleShot(true);
        QObject::connect(&start, &QTimer::timeout, action);
        start.start(0);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            timedOut = true;
            window.DestroyWindow();
        });
        watchdog.start(30000);
        return RunModalLoop(window.GetSafeHwnd());
    }

    Window window;
    bool timedOut = false;
};

}  // namespace

TEST_F(ModalLoopTest, EndsWhenTheWindowIsDestroyed) {
    EXPECT_TRUE(RunWith([this] { window.PostMessage(WM_CLOSE); }));  // the default closing destroys it
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(window.Widget(), nullptr);
}

TEST_F(ModalLoopTest, EndsWhenTheParentDeletesTheWidget) {
    auto owner = std::make_unique<Window>();
    ASSERT_TRUE(owner->CreateEx(0, "owner", WS_POPUP, RECT{0, 0, 100, 100}));
    Window child;
    ASSERT_TRUE(child.CreateEx(0, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, owner.get()));
    child.SetCapture();
    QTimer::singleShot(0, [&] { owner.reset(); });
    EXPECT_TRUE(RunModalLoop(child.GetSafeHwnd()));
    EXPECT_EQ(child.Widget(), nullptr);
    EXPECT_EQ(Window::GetCapture(), 0);  // the capture went with the widget
}

TEST_F(ModalLoopTest, HiddenWindowKeepsTheRunGoing) {
    bool stillRunning = false;
    EXPECT_TRUE(RunWith([this, &stillRunning] {
        window.ShowWindow(SW_HIDE);
        QTimer::singleShot(0, [this, &stillRunning] {
            stillRunning = true;
            window.DestroyWindow();
        });
    }));
    EXPECT_TRUE(stillRunning);
    EXPECT_FALSE(timedOut);
}

TEST_F(ModalLoopTest, InnerRunEndsFirst) {
    std::vector<std::string> order;
    EXPECT_TRUE(RunWith([&] {
        Window inner;
        ASSERT_TRUE(inner.CreateEx(0, "inner", WS_POPUP | WS_VISIBLE, RECT{0, 0, 20, 20}));
        // Destroying the outer window first does not end the inner run.
        QTimer::singleShot(0, [&] {
            window.DestroyWindow();
            QTimer::singleShot(0, [&] { inner.DestroyWindow(); });
        });
        EXPECT_TRUE(RunModalLoop(inner.GetSafeHwnd()));
        order.push_back("inner");
    }));
    order.push_back("outer");
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_FALSE(timedOut);
}

TEST_F(ModalLoopTest, NoWindowRunsNothing) {
    const HWND hwnd = window.GetSafeHwnd();
    window.DestroyWindow();
    EXPECT_FALSE(RunModalLoop(hwnd));
    EXPECT_FALSE(RunModalLoop(0));
}

TEST_F(ModalLoopTest, QuitEndsTheRunAndTheWindowStays) {
    EXPECT_FALSE(RunWith([] { PostQuitMessage(3); }));
    EXPECT_FALSE(timedOut);
    EXPECT_NE(window.Widget(), nullptr);
    // A quit asked for holds until the program's own loop runs again: a new
    // run ends at once.
    EXPECT_FALSE(RunModalLoop(window.GetSafeHwnd()));
    // Clear the quit for the tests that follow: the application loop clears it
    // when it ends.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
