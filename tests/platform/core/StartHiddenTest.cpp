// A program started hidden (KIVO_START_HIDDEN=1) keeps its first main window
// hidden; later shows, and tool windows, are untouched.
#include <gtest/gtest.h>

#include <QTimer>

#include <cstdlib>

#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"
#include "platform/core/StartupShow.h"

using namespace platform;

namespace {

// Starts each test as a program started with the variable set to `value`
// (null: not set), and puts the environment back afterwards.
class StartHidden : public ::testing::Test {
protected:
    void Start(const char* value) {
        if (value) {
            ::setenv("KIVO_START_HIDDEN", value, 1);
        } else {
            ::unsetenv("KIVO_START_HIDDEN");
        }
        ResetStartupShow();
    }
    void TearDown() override {
        ::unsetenv("KIVO_START_HIDDEN");
        ResetStartupShow();
    }
};

constexpr DialogTemplate kMain{1, "main", RECT{0, 0, 60, 30}, WS_POPUP, {}};

}  // namespace

TEST_F(StartHidden, FirstShowOfAMainWindowIsSkippedOnce) {
    struct Case {
        const char* value;
        bool firstVisible;
    };
    for (const Case c : {Case{"1", false}, Case{nullptr, true}, Case{"0", true}, Case{"", true}, Case{"yes", true}}) {
        Start(c.value);
        Window first, second;
        ASSERT_TRUE(first.Create("first", RECT{0, 0, 20, 20}));
        ASSERT_TRUE(second.Create("second", RECT{0, 0, 20, 20}));
        first.ShowWindow(SW_SHOW);
        EXPECT_EQ(first.IsWindowVisible(), c.firstVisible) << (c.value ? c.value : "unset");
        second.ShowWindow(SW_SHOW);
        EXPECT_TRUE(second.IsWindowVisible()) << (c.value ? c.value : "unset");
        first.ShowWindow(SW_SHOW);  // asked again: shown
        EXPECT_TRUE(first.IsWindowVisible()) << (c.value ? c.value : "unset");
    }
}

TEST_F(StartHidden, ToolWindowsChildrenAndHidingDoNotUseItUp) {
    Start("1");
    Window tool;
    ASSERT_TRUE(tool.CreateEx(WS_EX_TOOLWINDOW, "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10}));
    EXPECT_TRUE(tool.IsWindowVisible());
    Window main;
    ASSERT_TRUE(main.Create("main", RECT{0, 0, 40, 40}));
    Window child;
    ASSERT_TRUE(child.CreateEx(0, "", WS_CHILD, RECT{0, 0, 10, 10}, &main));
    child.ShowWindow(SW_SHOW);
    main.ShowWindow(SW_HIDE);
    main.ShowWindow(SW_SHOW);
    EXPECT_FALSE(main.IsWindowVisible());
    main.ShowWindow(SW_SHOW);
    EXPECT_TRUE(main.IsWindowVisible());
    EXPECT_TRUE(child.IsWindowVisible());
}

TEST_F(StartHidden, VisibleStyleAtCreationCountsAsTheFirstShow) {
    Start("1");
    Window main;
    ASSERT_TRUE(main.CreateEx(0, "main", WS_POPUP | WS_VISIBLE, RECT{0, 0, 40, 40}));
    EXPECT_FALSE(main.IsWindowVisible());
    constexpr DialogTemplate kVisible{2, "next", RECT{0, 0, 60, 30}, WS_POPUP | WS_VISIBLE, {}};
    Dialog next(kVisible);
    ASSERT_TRUE(next.Create());
    EXPECT_TRUE(next.IsWindowVisible());
}

// The main dialog of a program started hidden runs unseen until it ends.
TEST_F(StartHidden, ModalMainDialogRunsHidden) {
    for (const char* value : {"1", static_cast<const char*>(nullptr)}) {
        Start(value);
        Dialog dialog(kMain);
        bool visibleInRun = !value;
        bool ranInLoop = false;
        QTimer::singleShot(0, [&] {
            ranInLoop = true;
            visibleInRun = dialog.IsWindowVisible();
            dialog.EndDialog(7);
        });
        QTimer guard;  // ends an unanswered run as a failure instead of a hang
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] { dialog.EndDialog(-1); });
        guard.start(30000);
        EXPECT_EQ(dialog.DoModal(), 7);
        EXPECT_TRUE(ranInLoop);
        EXPECT_EQ(visibleInRun, value == nullptr);
    }
}
