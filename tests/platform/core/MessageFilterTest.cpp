// Mouse and key input reaches the message pre-filter and the windows once
// per event, in order, as the window system delivers it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <optional>
#include <vector>

#include "RealInput.h"
#include "platform/core/Controls.h"
#include "platform/core/MessageFilter.h"
#include "platform/core/Window.h"
#include "platform/core/WindowTable.h"

using namespace platform;
using namespace kivo::test;

namespace {

using Messages = std::vector<UINT>;

// The range from WM_MOUSEMOVE to WM_MOUSEWHEEL takes in button presses, releases and double
// clicks. WM_MOUSELEAVE has a number outside it and is named separately. Paint, size and other
// messages are left out so that expected lists hold input only.
bool IsInput(UINT message) {
    return (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) || message == WM_KEYDOWN ||
           message == WM_MOUSELEAVE;
}

// Records the input messages it is handed, pre-filtered or dispatched.
class InputWindow : public Window {
public:
    Messages dispatched;
    Messages filtered;
    // Grows in step with filtered: entry i is the window that message i was aimed at.
    std::vector<HWND> filteredFor;

    // Records without an input check, so a stray message of any kind shows up in the comparisons.
    // It must return false, or the message would stop here and dispatched would stay empty.
    bool PreTranslateMessage(MSG& msg) override {
        filtered.push_back(msg.message);
        filteredFor.push_back(msg.hwnd);
        return false;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (IsInput(message)) dispatched.push_back(message);
        return Window::WindowProc(message, wParam, lParam);
    }
};


class MessageFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallMessageFilter();
        ASSERT_TRUE(top.CreateEx(0, "filter", WS_POPUP, RECT{0, 0, 200, 100}));
        // Being a child of top, its messages pass through top's filter before they reach it; the
        // tests compare those two lists.
        ASSERT_TRUE(child.CreateEx(0, "", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 40}, &top));
        plain = new QWidget(top.Widget());  // a plain widget: no window bound, ignores keys
        plain->setGeometry(100, 10, 50, 30);
        top.Widget()->show();
        // Input is sent only once the window is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(top.Widget()));
        MouseMove(top.Widget(), QPoint(190, 90));  // start outside both children
        // Throws away what showing the window and placing the pointer produced, so each test
        // starts with empty lists.
        Clear();
    }
    void Clear() {
        top.dispatched.clear();
        top.filtered.clear();
        top.filteredFor.clear();
        child.dispatched.clear();
        child.filtered.clear();
    }

    InputWindow top;
    InputWindow child;
    QWidget* plain = nullptr;  // owned by top's widget
};

}  // namespace

TEST_F(MessageFilterTest, ClicksAndDoubleClicksReachFilterAndWindowOnceInOrder) {
    struct Case {
        const char* name;
        Qt::MouseButton button;
        bool twice;
        // The second press of a double click arrives as a DBLCLK message in place of a second
        // DOWN, but its release is an ordinary UP.
        Messages expected;
    };
    const Case cases[] = {
        {"left click", Qt::LeftButton, false, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"right click", Qt::RightButton, false, {WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP}},
        {"left double click", Qt::LeftButton, true,
         {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {"right double click", Qt::RightButton, true,
         {WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP}},
    };
    int x = 20;
    for (const Case& c : cases) {
        Clear();
        // The clicks land at x = 15, 20, 25 and 30 in the child, which is 50 wide, so they stay
        // inside it.
        x += 5;  // a new place each time, so that each case starts with a move
        if (c.twice) {
            DoubleClick(child.Widget(), QPoint(x - 10, 15), c.button);
        } else {
            Click(child.Widget(), QPoint(x - 10, 15), c.button);
        }
        EXPECT_EQ(top.filtered, c.expected) << c.name;
        EXPECT_EQ(child.dispatched, c.expected) << c.name;
        for (HWND hwnd : top.filteredFor) {
            EXPECT_EQ(hwnd, child.GetSafeHwnd()) << c.name;
        }
        // The child's input passes top's filter but must not be delivered to top's own window
        // procedure.
        EXPECT_TRUE(top.dispatched.empty()) << c.name;
    }
}

TEST_F(MessageFilterTest, EventsMadeInTheSamePlaceAreEachFilteredOnce) {
    // Qt makes consecutive events at one address; each is a message of its own.
    std::optional<QMouseEvent> event;
    const QPointF at(20, 20);
    const QPointF global = child.Widget()->mapToGlobal(at);
    const QEvent::Type types[] = {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    const void* address = nullptr;
    quint64 time = 1000;
    for (QEvent::Type type : types) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // Qt wants the buttons held after the event: the left one for a press, none for a release.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        // emplace destroys the old event and builds the new one in the same storage, which gives
        // the repeated address this test needs.
        event.emplace(type, at, at, global, button, held, Qt::NoModifier);
        // The two presses carry times 2000 and 4000, so they differ even though address, position
        // and button are the same.
        event->setTimestamp(time);
        time += 1000;
        if (address) {
            // Checks the premise itself: if the address moved, the test would prove nothing about
            // telling events apart.
            ASSERT_EQ(static_cast<const void*>(&*event), address);
        }
        address = &*event;
        QApplication::sendEvent(child.Widget(), &*event);
    }
    const Messages expected{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP};
    EXPECT_EQ(top.filtered, expected);
    EXPECT_EQ(child.dispatched, expected);
}

TEST_F(MessageFilterTest, PlainWidgetsInputIsFilteredOnceAndKeysHandedOnToParentsToo) {
    // A widget with no window of its own gets one: its mouse messages are its own.
    Click(plain, QPoint(10, 10));
    DoubleClick(plain, QPoint(12, 10));
    const Messages expected{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE,
                            WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP};
    // The click gives the first three messages. The double click, two pixels further right, gives
    // a new move and four button messages after its first press, eight in all.
    EXPECT_EQ(top.filtered, expected);
    for (HWND hwnd : top.filteredFor) {
        EXPECT_EQ(hwnd, WindowTable::Get().HandleOf(plain));
    }
    EXPECT_TRUE(top.dispatched.empty());

    // It ignores keys, so Qt hands each on to the parent: still one message each.
    Clear();
    QTest::keyClick(plain, Qt::Key_F1);
    QTest::keyClick(plain, Qt::Key_F1);
    EXPECT_EQ(top.filtered, (Messages{WM_KEYDOWN, WM_KEYDOWN}));
    // The plain widget passes the key up, so top receives it, while the filter must not count the
    // same press again on that second stop.
    EXPECT_EQ(top.dispatched, (Messages{WM_KEYDOWN, WM_KEYDOWN}));
}

TEST_F(MessageFilterTest, WindowHearsThePointerLeave) {
    MouseMove(child.Widget(), QPoint(5, 5));
    MouseMove(child.Widget(), QPoint(20, 5));
    EXPECT_EQ(child.dispatched, (Messages{WM_MOUSEMOVE, WM_MOUSEMOVE}));
    // The point (150, 80) lies outside both children, so leaving the child is the only change it
    // should hear of; the two moves inside it gave no leave message.
    MouseMove(top.Widget(), QPoint(150, 80));
    EXPECT_EQ(child.dispatched, (Messages{WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSELEAVE}));
}
