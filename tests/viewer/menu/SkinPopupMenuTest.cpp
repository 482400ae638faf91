// The popup menu's modal run, driven by the user's mouse and keys (and by
// messages posted to its window).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QtTest/QTest>

#include "PopupMenuDriver.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/SystemMetrics.h"
#include "platform/core/WindowRegistry.h"

using namespace menu_test;
using platform::MAKELPARAM;

namespace {

// These are item ids, not the flags of the same names in CSkinPopupMenu. None is 0, which Show
// returns for no choice, and none equals a row index, so a run that returned the index by mistake
// would fail.
constexpr int kOpen = 11, kDisabled = 12, kSave = 13, kGrey = 14, kLast = 15;

// Rows: 0 Open, 1 separator, 2 disabled, 3 &Save, 4 grey &Grey, 5 bold Last.
class PopupMenuRun : public ::testing::Test {
protected:
    // Init has to come before the items because it empties the list. With no resource pack the
    // rows have no icons.
    void SetUp() override {
        menu.Init(nullptr, -1);
        menu.AddItem(0, "Open", kOpen, -1);
        menu.AddItem(CSkinPopupMenu::kSeparator, "", 0, -1);
        menu.AddItem(CSkinPopupMenu::kDisabled, "Disabled", kDisabled, -1);
        menu.AddItem(0, "&Save", kSave, -1);
        menu.AddItem(CSkinPopupMenu::kGrey, "&Grey", kGrey, -1);
        menu.AddItem(CSkinPopupMenu::kBold, "The last and widest item", kLast, -1);
    }

    // Both checks are needed for a closed menu: its handle goes back to 0, and a handle that is
    // still set must also name a living window.
    bool IsOpen() const { return menu.GetSafeHwnd() != 0 && platform::IsWindow(menu.GetSafeHwnd()); }

    CSkinPopupMenu menu;
};

}  // namespace

TEST_F(PopupMenuRun, ClickOnARowChoosesIt) {
    // ShowAndDo blocks until the menu closes, so the checks below see the finished run. The result
    // is the item's id, 13, and not the row index 3.
    const RunResult run = ShowAndDo(menu, 100, 100, [&] { ClickRow(menu, 3); });
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.chosen, kSave);
    EXPECT_EQ(menu.GetSafeHwnd(), 0);
}

TEST_F(PopupMenuRun, PostedMessagesChooseToo) {
    // Posting only queues the messages, so this lambda returns with the menu still open and the
    // modal loop handles them afterwards. Row 0 has its middle at y = 3 + 17 / 2 = 11, and the
    // packed position is in client coordinates.
    const RunResult run = ShowAndDo(menu, 100, 100, [&] {
        const QPoint point = RowPoint(menu, 0);
        const platform::LPARAM at = MAKELPARAM(point.x(), point.y());
        platform::PostMessage(menu.GetSafeHwnd(), platform::WM_MOUSEMOVE, 0, at);
        platform::PostMessage(menu.GetSafeHwnd(), platform::WM_LBUTTONUP, 0, at);
    });
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.chosen, kOpen);
}

// There is no press in this run: the release alone makes the choice, with either button.
TEST_F(PopupMenuRun, RightButtonReleaseChoosesAsWell) {
    const RunResult run = ShowAndDo(menu, 100, 100, [&] {
        MouseMove(menu, RowPoint(menu, 5));
        MouseRelease(menu, RowPoint(menu, 5), Qt::RightButton);
    });
    EXPECT_EQ(run.chosen, kLast);
}

TEST_F(PopupMenuRun, ReleaseOnTheRowWithoutAMoveChoosesIt) {
    // The window can appear under a still mouse.
    const RunResult run = ShowAndDo(menu, 100, 100, [&] { MouseRelease(menu, RowPoint(menu, 0)); });
    EXPECT_EQ(run.chosen, kOpen);
}

TEST_F(PopupMenuRun, ReleaseOverSeparatorDisabledOrMarginKeepsItOpen) {
    std::vector<bool> openAfter;
    const RunResult run = ShowAndDo(menu, 100, 100, [&] {
        // The points are computed inside the run because the rows have no positions until the menu
        // is laid out. The last one lies in the bottom margin: the final row starts at 76 and ends
        // at 93, so y = 94 is still within the height of 95.
        const std::vector<QPoint> points = {RowPoint(menu, 1), RowPoint(menu, 2),
                                            QPoint(10, menu.Items().back().top + 17 + 1)};
        for (QPoint point : points) {
            MouseMove(menu, point);
            MousePress(menu, point);
            MouseRelease(menu, point);
            openAfter.push_back(IsOpen());
        }
        // The three releases left the menu open, so a real choice is needed to end the run before
        // the watchdog does.
        ClickRow(menu, 0);
    });
    EXPECT_EQ(openAfter, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(run.chosen, kOpen);
}

TEST_F(PopupMenuRun, PressOutsideClosesWithNoChoice) {
    struct Case {
        const char* what;
        Qt::MouseButton button;
        bool press;  // else a release
        int x, y;
    };
    // A press or a release outside closes the menu, and the top margin counts as outside although
    // it belongs to the window. The menu holds the mouse, so points far beyond its edges reach it
    // too.
    const Case cases[] = {
        {"left press left of it", Qt::LeftButton, true, -40, 10},
        {"left press on the top margin", Qt::LeftButton, true, 20, 2},
        {"right press far below", Qt::RightButton, true, 10, 3000},
        {"left release past the right", Qt::LeftButton, false, 5000, 10},
    };
    for (const Case& c : cases) {
        const RunResult run = ShowAndDo(menu, 100, 100, [&] {
            // Without this move a result of 0 would prove little; with it, a menu that returned
            // its last hot row would give kOpen.
            MouseMove(menu, RowPoint(menu, 0));  // a hot row is forgotten
            if (c.press)
                MousePress(menu, {c.x, c.y}, c.button);
            else
                MouseRelease(menu, {c.x, c.y}, c.button);
        });
        EXPECT_FALSE(run.timedOut) << c.what;
        EXPECT_EQ(run.chosen, 0) << c.what;
        EXPECT_EQ(menu.GetSafeHwnd(), 0) << c.what;
    }
}

// The press outside ends the run. The flag taken just before it is what shows that Escape left the
// menu open, since the result would be 0 either way.
TEST_F(PopupMenuRun, EscapeDoesNotClose) {
    bool openAfterEscape = false;
    const RunResult run = ShowAndDo(menu, 100, 100, [&] {
        Key(menu, Qt::Key_Escape);
        openAfterEscape = IsOpen();
        PressOutside(menu);
    });
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(run.chosen, 0);
}

TEST_F(PopupMenuRun, TypedCharacterChoosesByAmpersand) {
    // A choice closes the menu, so each character gets a run of its own.
    for (char typed : {'s', 'S'}) {
        const RunResult run = ShowAndDo(menu, 100, 100, [&] { Type(menu, typed); });
        EXPECT_EQ(run.chosen, kSave) << typed;
    }
    // A grey item's choice character does nothing.
    bool openAfterG = false;
    const RunResult run = ShowAndDo(menu, 100, 100, [&] {
        Type(menu, 'g');
        openAfterG = IsOpen();
        PressOutside(menu);
    });
    EXPECT_TRUE(openAfterG);
    EXPECT_EQ(run.chosen, 0);
}

// The window with the focus keeps it, but what is typed goes to the menu.
TEST_F(PopupMenuRun, KeysTypedInAnotherWindowReachTheMenu) {
    // Counts the key presses that really arrive at this widget, which shows whether the menu took
    // them or let them through.
    struct KeyCounter : QWidget {
        int keys = 0;
        void keyPressEvent(QKeyEvent*) override { ++keys; }
    } owner;
    owner.resize(50, 50);
    owner.show();
    bool openAfterEscape = false;
    const RunResult run = ShowAndDo(menu, 100, 100, [&] {
        QTest::keyClick(&owner, Qt::Key_Escape);
        openAfterEscape = IsOpen();
        // The key goes to the owner, yet it chooses "&Save" in the menu. Shift makes it a capital
        // S, which matches as well.
        QTest::keyClick(&owner, Qt::Key_S, Qt::ShiftModifier);
    });
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(run.chosen, kSave);
    EXPECT_EQ(owner.keys, 0);
    QTest::keyClick(&owner, Qt::Key_A);  // given back once the menu is closed
    EXPECT_EQ(owner.keys, 1);
}

TEST_F(PopupMenuRun, HotRowFollowsTheMouse) {
    std::vector<int> hot;
    ShowAndDo(menu, 100, 100, [&] {
        hot.push_back(menu.HotIndex());
        // The points visit an enabled row, the disabled row, the separator, another enabled row
        // and the outside. The disabled row clears the hot index rather than leaving the previous
        // 0 in place.
        for (QPoint point : {RowPoint(menu, 0), RowPoint(menu, 2), RowPoint(menu, 1), RowPoint(menu, 3), QPoint(-20, 5)}) {
            MouseMove(menu, point);
            hot.push_back(menu.HotIndex());
        }
        PressOutside(menu);
    });
    // Disabled rows never light up; a separator can be under the mouse.
    EXPECT_EQ(hot, (std::vector<int>{-1, 0, -1, 1, 3, -1}));
}

// A menu opened by a press ignores the release of that press.
TEST_F(PopupMenuRun, ButtonHeldAtOpenIgnoresItsFirstRelease) {
    for (const Qt::MouseButton held : {Qt::LeftButton, Qt::RightButton}) {
        QWidget owner;
        owner.resize(50, 50);
        owner.show();
        QTest::mousePress(&owner, held, {}, QPoint(10, 10));
        // The test means nothing unless Qt reports the button as held when the menu opens, so it
        // stops here otherwise.
        ASSERT_TRUE(QGuiApplication::mouseButtons() & held);
        bool openAfterFirst = false;
        const RunResult run = ShowAndDo(menu, 100, 100, [&] {
            MouseMove(menu, RowPoint(menu, 0));
            // This release belongs to the press made on the owner before the menu opened, so it is
            // swallowed even over an enabled row. The second release, at the same point, chooses.
            MouseRelease(menu, RowPoint(menu, 0), held);
            openAfterFirst = IsOpen();
            MouseRelease(menu, RowPoint(menu, 0), held);
        });
        QTest::mouseRelease(&owner, held, {}, QPoint(10, 10));
        EXPECT_TRUE(openAfterFirst) << held;
        EXPECT_EQ(run.chosen, kOpen) << held;
    }
}

// One object serves any number of runs, and the items may be replaced between them. After the
// removal row 0 is the new item, so the click returns 99.
TEST_F(PopupMenuRun, ShownAgainAfterEachRun) {
    EXPECT_EQ(ShowAndDo(menu, 100, 100, [&] { ClickRow(menu, 0); }).chosen, kOpen);
    EXPECT_EQ(ShowAndDo(menu, 200, 150, [&] { ClickRow(menu, 5); }).chosen, kLast);
    menu.RemoveAllItems();
    menu.AddItem(0, "Only", 99, -1);
    EXPECT_EQ(ShowAndDo(menu, 200, 150, [&] { ClickRow(menu, 0); }).chosen, 99);
}

TEST_F(PopupMenuRun, ShowWhileOpenReturnsAtOnce) {
    int nested = -1;
    const RunResult run = ShowAndDo(menu, 100, 100, [&] {
        const platform::HWND before = menu.GetSafeHwnd();
        // The nested call returns 0 without moving or replacing the window. The outer run carries
        // on and still takes the click that follows.
        nested = menu.Show(10, 10);
        EXPECT_EQ(menu.GetSafeHwnd(), before);
        ClickRow(menu, 3);
    });
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(run.chosen, kSave);
}

TEST_F(PopupMenuRun, ClosingTheWindowEndsTheRun) {
    // Closing the window is not a choice: row 0 is hot at that moment, and the result is still 0.
    const RunResult run = ShowAndDo(menu, 100, 100, [&] {
        MouseMove(menu, RowPoint(menu, 0));
        platform::SendMessage(menu.GetSafeHwnd(), platform::WM_CLOSE);
    });
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.chosen, 0);
}

TEST(PopupMenuLifetime, DestroyingTheObjectWhileOpenEndsTheRun) {
    auto menu = std::make_unique<CSkinPopupMenu>();
    menu->Init(nullptr, -1);
    menu->AddItem(0, "Open", 1, -1);
    platform::HWND hwnd = 0;
    QTimer killer;
    killer.setSingleShot(true);
    QObject::connect(&killer, &QTimer::timeout, [&] {
        // The handle is saved first, because after the reset there is no object left to ask for
        // it. It is used below to check that the window went away with its owner.
        hwnd = menu->GetSafeHwnd();
        menu.reset();
    });
    // A zero timer fires only once an event loop runs, which here is the one inside Show, so the
    // object is destroyed in the middle of its own call.
    killer.start(0);
    // The run outlives its object: Show must not touch it any more.
    CSkinPopupMenu* raw = menu.get();
    EXPECT_EQ(raw->Show(100, 100), 0);
    EXPECT_EQ(menu, nullptr);
    EXPECT_NE(hwnd, 0);
    EXPECT_FALSE(platform::IsWindow(hwnd));
    // The mouse must be released on this path too, or later input would still go to a window that
    // no longer exists.
    EXPECT_EQ(platform::Window::GetCapture(), 0);
}

// (The offscreen platform activates every window it shows, so the flags
// asking the window system not to are what can be checked here.)
TEST_F(PopupMenuRun, WindowIsAToolWindowThatTakesNoFocusAndHoldsTheMouse) {
    bool tool = false, noFocus = false, capture = false, title = false;
    ShowAndDo(menu, 100, 100, [&] {
        QWidget* widget = platform::WidgetForHandle(menu.GetSafeHwnd());
        // A failure here leaves only the lambda, not the test; the flags then stay false and the
        // checks after the run fail as well.
        ASSERT_NE(widget, nullptr);
        // Qt's window types share bits, so the type is masked out and compared as a whole; testing
        // for single bits could match another type.
        tool = (widget->windowFlags() & Qt::WindowType_Mask) == Qt::Tool;
        noFocus = widget->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) &&
                  widget->testAttribute(Qt::WA_ShowWithoutActivating);
        capture = platform::Window::GetCapture() == menu.GetSafeHwnd();
        title = widget->windowTitle().isEmpty();
        ClickRow(menu, 0);
    });
    EXPECT_TRUE(tool);
    EXPECT_TRUE(noFocus);
    EXPECT_TRUE(capture);
    EXPECT_TRUE(title);
    EXPECT_EQ(platform::Window::GetCapture(), 0);  // given back on closing
}

TEST_F(PopupMenuRun, SizeIsTheWidestTextPlusFortyTwoByTheRows) {
    platform::RECT rect;
    ShowAndDo(menu, 100, 120, [&] {
        // The rectangle is read while the menu is open, since its handle is 0 after the run.
        rect = platform::Window::FromHandle(menu.GetSafeHwnd())->GetWindowRect();
        ClickRow(menu, 0);
    });
    platform::DeviceContext info;
    // Nine points are turned into pixels, 96 * 9 / 72 = 12 at 96 dots per inch. The weight is 700
    // because the widest item is bold.
    info.SelectFont("굴림", platform::GetLogPixelsY() * 9 / 72, 700);
    const int widest = info.GetTextExtent("The last and widest item").cx;
    // Five rows of 17 and a separator of 5 between the margins give 3 + 85 + 5 + 2 = 95.
    EXPECT_EQ(rect, (platform::RECT{100, 120, 100 + widest + 42, 120 + 3 + 5 * 17 + 5 + 2}));
}

TEST(PopupMenuGeometry, EmptyMenuIsFortyTwoByFiveAndChoosesNothing) {
    CSkinPopupMenu menu;
    menu.Init(nullptr, -1);
    platform::RECT rect;
    const RunResult run = ShowAndDo(menu, 30, 40, [&] {
        rect = platform::Window::FromHandle(menu.GetSafeHwnd())->GetWindowRect();
        // The release is inside the 42 by 5 window but over no row, and the typed letter finds no
        // item, so neither chooses. The press at x = 100 is past the right edge and closes the
        // menu.
        MouseRelease(menu, {10, 3});
        Type(menu, 'a');
        MousePress(menu, {100, 3});
    });
    EXPECT_EQ(rect, (platform::RECT{30, 40, 72, 45}));
    EXPECT_EQ(run.chosen, 0);
}

TEST_F(PopupMenuRun, OpenedAtTheWorkAreaCornerMovesInside) {
    const platform::RECT work = platform::GetWorkArea();
    platform::RECT rect;
    // Only 5 pixels are left to the right and below, so the menu is moved back on both axes until
    // its far edges meet those of the work area.
    ShowAndDo(menu, work.right - 5, work.bottom - 5, [&] {
        rect = platform::Window::FromHandle(menu.GetSafeHwnd())->GetWindowRect();
        ClickRow(menu, 0);
    });
    EXPECT_EQ(rect.right, work.right);
    EXPECT_EQ(rect.bottom, work.bottom);
    EXPECT_GE(rect.left, 0);
    EXPECT_GE(rect.top, 0);
}

TEST(PopupMenuItems, SetItemFlagsAndIconChangeTheFirstItemWithTheId) {
    CSkinPopupMenu menu;
    menu.Init(nullptr, -1);
    menu.AddItem(0, "A", 1, -1);
    menu.AddItem(0, "B", 2, -1);
    menu.AddItem(0, "B again", 2, -1);
    // The return value tells whether an item with that id was found. Only the first match changes,
    // so of the two items with id 2 the one at index 1 is altered and index 2 keeps its flags and
    // icon.
    EXPECT_TRUE(menu.SetItemFlags(2, CSkinPopupMenu::kDisabled));
    EXPECT_TRUE(menu.SetItemIcon(2, 0));
    EXPECT_FALSE(menu.SetItemFlags(3, CSkinPopupMenu::kDisabled));
    EXPECT_FALSE(menu.SetItemIcon(-5, 0));
    EXPECT_EQ(menu.Items()[1].flags, CSkinPopupMenu::kDisabled);
    EXPECT_EQ(menu.Items()[1].icon, 0);
    EXPECT_EQ(menu.Items()[2].flags, 0);
    EXPECT_EQ(menu.Items()[2].icon, -1);
    EXPECT_EQ(menu.Items()[0].flags, 0);
    // An icon of -1 takes the icon away again, so it is a valid value and the call succeeds.
    EXPECT_TRUE(menu.SetItemIcon(2, -1));
    EXPECT_EQ(menu.Items()[1].icon, -1);
    menu.RemoveAllItems();
    EXPECT_FALSE(menu.SetItemFlags(1, 0));
    EXPECT_TRUE(menu.Items().empty());
}

TEST(PopupMenuItems, InitRemovesTheItems) {
    CSkinPopupMenu menu;
    menu.Init(nullptr, -1);
    menu.AddItem(0, "A", 1, -1);
    menu.AddItem(CSkinPopupMenu::kSeparator, "", 0, -1);
    // A menu that is set up again starts empty, so its items have to be added after this call.
    menu.Init(nullptr, 134);  // no pack: no strip, no failure
    EXPECT_TRUE(menu.Items().empty());
}
