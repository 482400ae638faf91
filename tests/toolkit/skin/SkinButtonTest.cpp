// The skin button's state table: which bitmap shows after each mouse event,
// when the click message is sent, the disabled look and the hover timer.
#include <gtest/gtest.h>

#include <QCursor>
#include <QTest>
#include <functional>

#include "SkinTestWindows.h"
#include "platform/core/Controls.h"
#include "toolkit/SkinButton.h"

using namespace platform;

namespace {

constexpr int kId = 1005;

class SkinButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner.Create("button owner", RECT{100, 100, 300, 200});
        QWidget* control = CreateControl("STATIC", owner.Widget(), WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY, "");
        control->setProperty("kivo_id", kId);
        control->move(10, 10);
        ASSERT_TRUE(button.SubclassDlgItem(kId, &owner));
    }
    void Init(const Region* shape = nullptr) {
        button.Init(&normal, &hover, &pressed, &disabled, 0, shape, &owner, kId);
    }
    LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
    HBITMAP Shown() { return button.GetBitmap(); }

    NotifyCounter owner;
    CSkinButton button;
    Bitmap normal{40, 20}, hover{40, 20}, pressed{40, 20}, disabled{40, 20};
};

struct Step {
    UINT message;
    WPARAM keys;
    int x, y;
    const char* shown;  // "normal", "hover", "pressed", "disabled"
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
    std::size_t clicks;
};

}  // namespace

TEST_F(SkinButtonTest, StateTable) {
    const std::vector<Scenario> scenarios = {
        {"hover then leave", {{WM_MOUSEMOVE, 0, 5, 5, "hover"}, {WM_MOUSEMOVE, 0, 50, 5, "normal"}}, 0},
        {"click inside",
         {{WM_MOUSEMOVE, 0, 5, 5, "hover"}, {WM_LBUTTONDOWN, MK_LBUTTON, 5, 5, "pressed"}, {WM_LBUTTONUP, 0, 5, 5, "normal"}},
         1},
        {"press inside, release outside",
         {{WM_LBUTTONDOWN, MK_LBUTTON, 5, 5, "pressed"},
          {WM_MOUSEMOVE, MK_LBUTTON, 60, 5, "normal"},
          {WM_LBUTTONUP, 0, 60, 5, "normal"}},
         0},
        {"press, out and back in, release inside",
         {{WM_LBUTTONDOWN, MK_LBUTTON, 5, 5, "pressed"},
          {WM_MOUSEMOVE, MK_LBUTTON, 60, 5, "normal"},
          {WM_MOUSEMOVE, MK_LBUTTON, 6, 6, "pressed"},
          {WM_LBUTTONUP, 0, 6, 6, "normal"}},
         1},
        {"release without press", {{WM_MOUSEMOVE, 0, 5, 5, "hover"}, {WM_LBUTTONUP, 0, 5, 5, "normal"}}, 0},
        {"hover does not come back after release until a move",
         {{WM_LBUTTONDOWN, MK_LBUTTON, 5, 5, "pressed"}, {WM_LBUTTONUP, 0, 5, 5, "normal"}, {WM_MOUSEMOVE, 0, 5, 6, "hover"}},
         1},
    };
    Init();
    const std::map<std::string, HBITMAP> looks = {
        {"normal", &normal}, {"hover", &hover}, {"pressed", &pressed}, {"disabled", &disabled}};
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        owner.clicks.clear();
        for (const Step& step : scenario.steps) {
            button.SendMessage(step.message, step.keys, At(step.x, step.y));
            EXPECT_EQ(Shown(), looks.at(step.shown)) << "after message " << step.message << " at " << step.x;
        }
        EXPECT_EQ(owner.clicks.size(), scenario.clicks);
        if (!owner.clicks.empty()) {
            EXPECT_EQ(owner.clicks[0], static_cast<WPARAM>(kId));
        }
        EXPECT_FALSE(button.IsPressed());
        button.SendMessage(WM_MOUSEMOVE, 0, At(100, 100));  // back to rest
    }
}

TEST_F(SkinButtonTest, DisabledButtonKeepsItsLookShowsForbiddenCursorAndSendsNothing) {
    Init();
    button.Enable(0);
    EXPECT_EQ(Shown(), &disabled);
    for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}) {
        button.SendMessage(message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, At(5, 5));
        EXPECT_EQ(Shown(), &disabled);
    }
    EXPECT_TRUE(owner.clicks.empty());
    EXPECT_EQ(button.Widget()->cursor().shape(), Qt::ForbiddenCursor);
    button.Enable(1);
    EXPECT_EQ(Shown(), &normal);
    button.SendMessage(WM_MOUSEMOVE, 0, At(5, 5));
    EXPECT_EQ(button.Widget()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SkinButtonTest, ClickIsSentAfterStateIsResetSoOwnerMayChangeButton) {
    Init();
    HBITMAP shownAtClick = nullptr;
    owner.onClick = [&] {
        shownAtClick = Shown();
        button.Enable(0);
    };
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    button.SendMessage(WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(shownAtClick, &normal);
    EXPECT_EQ(Shown(), &disabled);
    EXPECT_EQ(Window::GetCapture(), 0);
}

TEST_F(SkinButtonTest, SettersReturnPreviousHandleWithoutRepaint) {
    Init();
    Bitmap selected(40, 20);
    EXPECT_EQ(button.SetNormalBitmap(&selected), &normal);
    EXPECT_EQ(button.SetHoverBitmap(&selected), &hover);
    EXPECT_EQ(button.SetPressedBitmap(&selected), &pressed);
    EXPECT_EQ(button.SetDisabledBitmap(&selected), &disabled);
    EXPECT_EQ(Shown(), &normal);  // not repainted yet
    button.Enable(1);
    EXPECT_EQ(Shown(), &selected);
}

TEST_F(SkinButtonTest, ShapeLimitsWhereRealClicksLand) {
    // Clickable area: the left half of the 40 x 20 bitmap.
    const Region shape(RECT{0, 0, 20, 20});
    Init(&shape);
    EXPECT_EQ(button.Tip().GetText(&button), "");
    button.SetToolTipText("촬영");
    EXPECT_EQ(button.Tip().GetText(&button), "촬영");
    owner.ShowWindow(SW_SHOW);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.Widget()));
    QWindow* window = owner.Widget()->windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10 + 30, 10 + 5));  // outside the shape
    EXPECT_TRUE(owner.clicks.empty());
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10 + 5, 10 + 5));
    EXPECT_EQ(owner.clicks.size(), 1u);
}

TEST_F(SkinButtonTest, WithoutShapeWholeClientRectangleIsClickable) {
    Init();
    EXPECT_EQ(button.Shape(), Region(RECT{0, 0, 40, 20}));
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(39, 19));
    button.SendMessage(WM_LBUTTONUP, 0, At(39, 19));
    EXPECT_EQ(owner.clicks.size(), 1u);
}

TEST_F(SkinButtonTest, HoverTimerRestoresNormalLookOnceCursorHasLeft) {
    Init();
    owner.ShowWindow(SW_SHOW);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.Widget()));
    const POINT inside = button.ClientToScreen(POINT{5, 5});
    QCursor::setPos(inside.x, inside.y);
    button.SendMessage(WM_MOUSEMOVE, 0, At(5, 5));
    EXPECT_EQ(Shown(), &hover);
    QTest::qWait(120);
    EXPECT_EQ(Shown(), &hover);  // still over the button
    const POINT outside = button.ClientToScreen(POINT{200, 200});
    QCursor::setPos(outside.x, outside.y);
    QTRY_COMPARE_WITH_TIMEOUT(Shown(), static_cast<HBITMAP>(&normal), 2000);
}
