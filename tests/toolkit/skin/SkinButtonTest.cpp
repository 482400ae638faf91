// The skin button under a real mouse: which bitmap shows after each move,
// press and release, when the click message is sent, the disabled look, the
// hover timer, hover from button to button and the tool tips.
#include <gtest/gtest.h>

#include <QCursor>
#include <QTest>
#include <functional>

#include "RealInput.h"
#include "SkinTestWindows.h"
#include "platform/core/Controls.h"
#include "toolkit/SkinButton.h"

using namespace platform;
using namespace kivo::test;

namespace {

constexpr int kId = 1005;
constexpr int kOtherId = 1006;

// Makes a bitmap static control with that id at (x, y) of the owner.
void AddStatic(platform::Window& owner, int id, int x, int y) {
    QWidget* control = CreateControl("STATIC", owner.Widget(), WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY, "");
    control->setProperty("kivo_id", id);
    control->move(x, y);
}

class SkinButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner.Create("button owner", RECT{100, 100, 300, 200});
        AddStatic(owner, kId, 10, 10);
        ASSERT_TRUE(button.SubclassDlgItem(kId, &owner));
    }
    void Init(const Region* shape = nullptr) {
        button.Init(&normal, &hover, &pressed, &disabled, 0, shape, &owner, kId);
        owner.ShowWindow(SW_SHOW);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.Widget()));
        Rest();
    }
    // The pointer on the owner's background, away from every button.
    void Rest() { MouseMove(owner.Widget(), QPoint(150, 80)); }
    QWidget* Control() { return button.Widget(); }
    HBITMAP Shown() { return button.GetBitmap(); }

    NotifyCounter owner;
    CSkinButton button;
    Bitmap normal{40, 20}, hover{40, 20}, pressed{40, 20}, disabled{40, 20};
};

enum class Act { Move, Press, Release };

struct Step {
    Act act;
    int x, y;           // in the button's coordinates
    const char* shown;  // "normal", "hover", "pressed", "disabled"
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
    std::size_t clicks;
};

void Do(QWidget* control, const Step& step) {
    const QPoint at(step.x, step.y);
    switch (step.act) {
    case Act::Move: MouseMove(control, at); break;
    case Act::Press: MousePress(control, at); break;
    case Act::Release: MouseRelease(control, at); break;
    }
}

}  // namespace

TEST_F(SkinButtonTest, StateTable) {
    const std::vector<Scenario> scenarios = {
        {"hover then leave", {{Act::Move, 5, 5, "hover"}, {Act::Move, 50, 5, "normal"}}, 0},
        {"click inside",
         {{Act::Move, 5, 5, "hover"}, {Act::Press, 5, 5, "pressed"}, {Act::Release, 5, 5, "normal"}},
         1},
        {"press inside, release outside",
         {{Act::Move, 5, 5, "hover"},
          {Act::Press, 5, 5, "pressed"},
          {Act::Move, 60, 5, "normal"},
          {Act::Release, 60, 5, "normal"}},
         0},
        {"press, out and back in, release inside",
         {{Act::Move, 5, 5, "hover"},
          {Act::Press, 5, 5, "pressed"},
          {Act::Move, 60, 5, "normal"},
          {Act::Move, 6, 6, "pressed"},
          {Act::Release, 6, 6, "normal"}},
         1},
        {"hover does not come back after release until a move",
         {{Act::Move, 5, 5, "hover"},
          {Act::Press, 5, 5, "pressed"},
          {Act::Release, 5, 5, "normal"},
          {Act::Move, 5, 6, "hover"}},
         1},
    };
    Init();
    const std::map<std::string, HBITMAP> looks = {
        {"normal", &normal}, {"hover", &hover}, {"pressed", &pressed}, {"disabled", &disabled}};
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        owner.clicks.clear();
        for (const Step& step : scenario.steps) {
            Do(Control(), step);
            EXPECT_EQ(Shown(), looks.at(step.shown)) << "after step " << static_cast<int>(step.act) << " at " << step.x;
        }
        EXPECT_EQ(owner.clicks.size(), scenario.clicks);
        if (!owner.clicks.empty()) {
            EXPECT_EQ(owner.clicks[0], static_cast<WPARAM>(kId));
        }
        EXPECT_FALSE(button.IsPressed());
        Rest();
        EXPECT_EQ(Shown(), &normal);
    }
}

TEST_F(SkinButtonTest, DisabledButtonKeepsItsLookShowsForbiddenCursorAndSendsNothing) {
    Init();
    button.Enable(0);
    EXPECT_EQ(Shown(), &disabled);
    Click(Control(), QPoint(5, 5));
    EXPECT_EQ(Shown(), &disabled);
    EXPECT_TRUE(owner.clicks.empty());
    EXPECT_EQ(Control()->cursor().shape(), Qt::ForbiddenCursor);
    button.Enable(1);
    EXPECT_EQ(Shown(), &normal);
    MouseMove(Control(), QPoint(6, 5));
    EXPECT_EQ(Control()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SkinButtonTest, ClickIsSentAfterStateIsResetSoOwnerMayChangeButton) {
    Init();
    HBITMAP shownAtClick = nullptr;
    owner.onClick = [&] {
        shownAtClick = Shown();
        button.Enable(0);
    };
    Click(Control(), QPoint(5, 5));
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
    Click(Control(), QPoint(30, 5));  // outside the shape
    EXPECT_TRUE(owner.clicks.empty());
    Click(Control(), QPoint(5, 5));
    EXPECT_EQ(owner.clicks.size(), 1u);
}

TEST_F(SkinButtonTest, WithoutShapeWholeClientRectangleIsClickable) {
    Init();
    EXPECT_EQ(button.Shape(), Region(RECT{0, 0, 40, 20}));
    Click(Control(), QPoint(39, 19));
    EXPECT_EQ(owner.clicks.size(), 1u);
}

TEST_F(SkinButtonTest, HoverTimerRestoresNormalLookOnceCursorHasLeft) {
    Init();
    // The timer reads the cursor's position from the system: put it there too.
    const POINT inside = button.ClientToScreen(POINT{5, 5});
    QCursor::setPos(inside.x, inside.y);
    MouseMove(Control(), QPoint(5, 5));
    EXPECT_EQ(Shown(), &hover);
    QTest::qWait(120);
    EXPECT_EQ(Shown(), &hover);  // still over the button
    // Away without a word to the button: the timer finds the cursor gone.
    const POINT outside = button.ClientToScreen(POINT{400, 400});
    QCursor::setPos(outside.x, outside.y);
    QTRY_COMPARE_WITH_TIMEOUT(Shown(), static_cast<HBITMAP>(&normal), 2000);
}

// Two buttons side by side, the way tool bars have them.
class SkinButtonRowTest : public SkinButtonTest {
protected:
    void SetUp() override {
        SkinButtonTest::SetUp();
        AddStatic(owner, kOtherId, 50, 10);  // touches the first button's right edge
        ASSERT_TRUE(other.SubclassDlgItem(kOtherId, &owner));
        other.Init(&normal, &hover, &pressed, &disabled, 0, nullptr, &owner, kOtherId);
        Init();
        button.SetToolTipText("촬영");
        other.SetToolTipText("녹화");
    }
    HBITMAP OtherShown() { return other.GetBitmap(); }

    CSkinButton other;
};

TEST_F(SkinButtonRowTest, HoverFollowsThePointerFromOutsideTheWindowAndFromButtonToButton) {
    const POINT away = button.ClientToScreen(POINT{-200, -200});
    QCursor::setPos(away.x, away.y);
    QCoreApplication::processEvents();
    MouseMove(Control(), QPoint(35, 5));
    EXPECT_EQ(Shown(), &hover);
    MouseMove(other.Widget(), QPoint(2, 5));
    EXPECT_EQ(Shown(), &normal);
    EXPECT_EQ(OtherShown(), &hover);
    MouseMove(Control(), QPoint(38, 5));
    EXPECT_EQ(Shown(), &hover);
    EXPECT_EQ(OtherShown(), &normal);
    Rest();
    EXPECT_EQ(Shown(), &normal);
    EXPECT_EQ(OtherShown(), &normal);
}

TEST_F(SkinButtonRowTest, TipAppearsWheneverThePointerRestsOnAButtonAndGoesWhenItLeaves) {
    MouseMove(Control(), QPoint(30, 5));
    QTRY_VERIFY_WITH_TIMEOUT(button.Tip().IsShowing(&button), 2000);
    // Straight on to the next button: its own tip, the first one gone at once.
    MouseMove(other.Widget(), QPoint(5, 5));
    EXPECT_FALSE(button.Tip().IsShowing(&button));
    QTRY_VERIFY_WITH_TIMEOUT(other.Tip().IsShowing(&other), 2000);
    MouseMove(Control(), QPoint(30, 6));
    EXPECT_FALSE(other.Tip().IsShowing(&other));
    QTRY_VERIFY_WITH_TIMEOUT(button.Tip().IsShowing(&button), 2000);
    Rest();
    EXPECT_FALSE(button.Tip().IsShowing(&button));
    QTest::qWait(300);
    EXPECT_FALSE(button.Tip().IsShowing(&button));
    EXPECT_FALSE(other.Tip().IsShowing(&other));
}

TEST_F(SkinButtonRowTest, TipNeverOutlivesItsWindowMinimisedOrHidden) {
    for (int command : {SW_MINIMIZE, SW_HIDE}) {
        SCOPED_TRACE(command);
        MouseMove(Control(), QPoint(command == SW_HIDE ? 20 : 25, 5));
        QTRY_VERIFY_WITH_TIMEOUT(button.Tip().IsShowing(&button), 2000);
        owner.ShowWindow(command);
        EXPECT_FALSE(button.Tip().IsShowing(&button));
        owner.ShowWindow(SW_RESTORE);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.Widget()));
        QTest::qWait(300);
        EXPECT_FALSE(button.Tip().IsShowing(&button));
        Rest();
    }
}
