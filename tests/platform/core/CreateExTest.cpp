// Window::CreateEx: window styles and extended styles as window kinds.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/core/Controls.h"
#include "platform/core/Window.h"

using namespace platform;

// Creates one window per row of the table and checks the Qt type, flags and attributes that come
// out. The rows try the extended styles singly and together, because some results depend on the
// combination.
TEST(CreateExTest, ExtendedStylesOfTopLevelWindows) {
    struct Case {
        const char* what;
        DWORD exStyle;
        DWORD style;
        Qt::WindowType type;
        // Expected results: stays above others, takes no focus, and bypasses the window manager.
        bool onTop, noFocus, bypass;
    };
    const Case cases[] = {
        {"plain popup", 0, WS_POPUP, Qt::Window, false, false, false},
        {"tool window", WS_EX_TOOLWINDOW, WS_POPUP, Qt::Tool, false, false, false},
        {"topmost", WS_EX_TOPMOST, WS_POPUP, Qt::Window, true, false, false},
        {"never activated", WS_EX_NOACTIVATE, WS_POPUP, Qt::Window, false, true, false},
        {"menu-like popup", WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, WS_POPUP, Qt::Tool, true, true, true},
        {"tool window, not a popup", WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, 0, Qt::Tool, false, true, false},
        {"child style without parent", WS_EX_TOOLWINDOW, WS_CHILD, Qt::Tool, false, false, false},
    };
    // A fresh Window for each case, since a second CreateEx on the same object is refused.
    for (const Case& c : cases) {
        Window window;
        ASSERT_TRUE(window.CreateEx(c.exStyle, "kind", c.style, RECT{10, 20, 110, 70})) << c.what;
        QWidget* widget = window.Widget();
        EXPECT_TRUE(widget->isWindow()) << c.what;
        EXPECT_EQ(widget->windowType(), c.type) << c.what;
        // Expected in each case, including those without WS_POPUP.
        EXPECT_TRUE(widget->windowFlags().testFlag(Qt::FramelessWindowHint)) << c.what;
        EXPECT_EQ(widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTop) << c.what;
        EXPECT_EQ(widget->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus), c.noFocus) << c.what;
        // Refusing focus has two halves: the flag covers later activation, this attribute the
        // moment of showing.
        EXPECT_EQ(widget->testAttribute(Qt::WA_ShowWithoutActivating), c.noFocus) << c.what;
        // Set only for the row that joins tool window, topmost and never activated; two of the
        // three are not enough.
        EXPECT_EQ(widget->windowFlags().testFlag(Qt::X11BypassWindowManagerHint), c.bypass) << c.what;
        // No case has WS_VISIBLE, so creation alone must not show the window.
        EXPECT_FALSE(window.IsWindowVisible()) << c.what;
        EXPECT_EQ(window.GetWindowText(), "kind") << c.what;
        // RECT holds edges, QRect a size: 110 - 10 = 100 wide and 70 - 20 = 50 high.
        EXPECT_EQ(widget->geometry(), QRect(10, 20, 100, 50)) << c.what;
    }
}

TEST(CreateExTest, ChildVisibleDisabledAndSecondCreate) {
    // Declared first and so destroyed last, after the child and the owned window that refer to it.
    Window parent;
    ASSERT_TRUE(parent.CreateEx(0, "parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}));
    EXPECT_TRUE(parent.IsWindowVisible());
    Window child;
    // Extended styles of top-level windows mean nothing to a child.
    ASSERT_TRUE(child.CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "", WS_CHILD | WS_VISIBLE | WS_DISABLED,
                               RECT{5, 6, 25, 16}, &parent));
    EXPECT_FALSE(child.Widget()->isWindow());
    EXPECT_EQ(child.GetParent(), &parent);
    // The position counts from the parent's corner, and the size is 25 - 5 by 16 - 6.
    EXPECT_EQ(child.Widget()->geometry(), QRect(5, 6, 20, 10));
    EXPECT_TRUE(child.IsWindowVisible());
    EXPECT_FALSE(child.IsWindowEnabled());
    EXPECT_TRUE(child.Widget()->hasMouseTracking());  // hears moves with no button held
    // The child already has its window, so another create must fail even with a valid parent.
    EXPECT_FALSE(child.CreateEx(0, "again", WS_CHILD, RECT{}, &parent));
    // A window owned by another top-level window stays a top-level window.
    Window owned;
    // With WS_POPUP instead of WS_CHILD the last argument names an owner: the Qt parent is set,
    // yet the window stays top-level.
    ASSERT_TRUE(owned.CreateEx(WS_EX_TOOLWINDOW, "owned", WS_POPUP, RECT{0, 0, 10, 10}, &parent));
    EXPECT_TRUE(owned.Widget()->isWindow());
    EXPECT_EQ(owned.Widget()->parentWidget(), parent.Widget());
}

TEST(CreateExTest, WindowGoesWithItsObject) {
    HWND hwnd = 0;
    {
        Window window;
        ASSERT_TRUE(window.CreateEx(WS_EX_TOOLWINDOW, "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10}));
        // The handle is copied out because the object is gone when it is tested again.
        hwnd = window.GetSafeHwnd();
        EXPECT_TRUE(IsWindow(hwnd));
    }
    EXPECT_FALSE(IsWindow(hwnd));
}
