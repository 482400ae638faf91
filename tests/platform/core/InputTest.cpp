// GetAsyncKeyState and the keyboard target of a popup's own loop.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"
#include "platform/core/Input.h"

using namespace platform;

namespace {

// Records the key messages it receives.
class KeyWindow : public Window {
public:
    std::vector<std::pair<UINT, WPARAM>> keys;

protected:
    // Notes key-downs and characters in order of arrival, then lets the base handle them as usual.
    // Key releases are not recorded, so a click on a letter gives two entries.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN || message == WM_CHAR) keys.emplace_back(message, wParam);
        return Window::WindowProc(message, wParam, lParam);
    }
};

struct KeyCounter : QWidget {
    int keys = 0;
    // Does not ignore the event, so Qt treats the press as handled.
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

class KeyboardTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        focus.resize(50, 50);
        focus.show();
        ASSERT_TRUE(target.CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 20, 20}));
    }
    // The keyboard target is shared by the whole process, so it is cleared here before the
    // fixture's windows go and the next test starts.
    void TearDown() override { SetKeyboardTarget(0); }

    KeyCounter focus;
    KeyWindow target;
};

}  // namespace

TEST(GetAsyncKeyStateTest, MouseButtonsReadDownWhileHeld) {
    QWidget widget;
    widget.resize(50, 50);
    widget.show();
    struct Case {
        Qt::MouseButton button;
        int key;
    };
    for (const Case c : {Case{Qt::LeftButton, VK_LBUTTON}, Case{Qt::RightButton, VK_RBUTTON}}) {
        EXPECT_EQ(GetAsyncKeyState(c.key), 0) << c.key;
        QTest::mousePress(&widget, c.button, {}, QPoint(10, 10));
        // The bit 0x8000 says that the button is down now; the mask keeps other bits out of the
        // comparison.
        EXPECT_EQ(GetAsyncKeyState(c.key) & 0x8000, 0x8000) << c.key;
        EXPECT_EQ(GetAsyncKeyState(c.key == VK_LBUTTON ? VK_RBUTTON : VK_LBUTTON), 0) << c.key;
        // Without the release the button would still be held in the next round, whose first check
        // expects the other state.
        QTest::mouseRelease(&widget, c.button, {}, QPoint(10, 10));
        EXPECT_EQ(GetAsyncKeyState(c.key), 0) << c.key;
    }
    // No key is held here, and codes far outside the key range, such as 0x7FFF and -1, must read
    // as up too.
    for (const int other : {0, 0x41, static_cast<int>(VK_F1), 0x7FFF, -1}) EXPECT_EQ(GetAsyncKeyState(other), 0) << other;
}

TEST_F(KeyboardTargetTest, KeysTypedElsewhereBecomeTheTargetsMessages) {
    // Returns the previous target, which is 0 as none was set.
    EXPECT_EQ(SetKeyboardTarget(target.GetSafeHwnd()), 0);
    EXPECT_EQ(GetKeyboardTarget(), target.GetSafeHwnd());
    QTest::keyClick(&focus, Qt::Key_S);
    QTest::keyClick(&focus, Qt::Key_Escape);
    EXPECT_EQ(focus.keys, 0);
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, 'S'}, {WM_CHAR, 's'}, {WM_KEYDOWN, VK_ESCAPE}};
    // Compares the whole list, so an extra message would fail too: S gives a key-down and a
    // character, Escape a key-down alone.
    EXPECT_EQ(target.keys, expected);
    // Given back.
    EXPECT_EQ(SetKeyboardTarget(0), target.GetSafeHwnd());
    QTest::keyClick(&focus, Qt::Key_A);
    EXPECT_EQ(focus.keys, 1);
    EXPECT_EQ(target.keys.size(), expected.size());
}

TEST_F(KeyboardTargetTest, DestroyingTheTargetGivesTheKeysBack) {
    SetKeyboardTarget(target.GetSafeHwnd());
    target.DestroyWindow();
    // Nobody called SetKeyboardTarget(0); destroying the window has to clear the target by itself.
    EXPECT_EQ(GetKeyboardTarget(), 0);
    QTest::keyClick(&focus, Qt::Key_A);
    EXPECT_EQ(focus.keys, 1);
}

TEST_F(KeyboardTargetTest, DeadHandleSetsNothing) {
    SetKeyboardTarget(target.GetSafeHwnd());
    Window gone;
    ASSERT_TRUE(gone.CreateEx(0, "", WS_POPUP, RECT{0, 0, 5, 5}));
    const HWND dead = gone.GetSafeHwnd();
    gone.DestroyWindow();
    // Here 0 means refused, while after a successful call it means that there was no earlier
    // target. Only GetKeyboardTarget tells the two apart.
    EXPECT_EQ(SetKeyboardTarget(dead), 0);
    EXPECT_EQ(GetKeyboardTarget(), target.GetSafeHwnd());
}

// A dialog under the popup does not see Enter or Escape while the keys go
// to the popup: its pre-filter would end it.
TEST_F(KeyboardTargetTest, DialogBehindDoesNotSeeTheKeys) {
    constexpr DialogTemplate kTemplate{1, "behind", RECT{0, 0, 60, 30}, WS_POPUP | WS_VISIBLE, {}};
    Dialog dialog(kTemplate);
    ASSERT_TRUE(dialog.Create());
    SetKeyboardTarget(target.GetSafeHwnd());
    // Sent straight to the dialog's own widget, so the keys have to be diverted before the
    // dialog's filter gets a look at them.
    QTest::keyClick(dialog.Widget(), Qt::Key_Escape);
    QTest::keyClick(dialog.Widget(), Qt::Key_Return);
    EXPECT_NE(dialog.Widget(), nullptr);
    EXPECT_EQ(target.keys, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, VK_ESCAPE}, {WM_KEYDOWN, VK_RETURN}}));
}
