// The skin scroll bar moves itself on every scroll code and then tells its
// parent, whatever the code.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "SkinTestWindows.h"
#include "platform/core/Controls.h"
#include "toolkit/SkinScrollBar.h"

using namespace platform;

namespace {

struct ScrollCase {
    const char* name;
    QAbstractSlider::SliderAction action;
    int start;
    int pageStep;
    int expected;
};

class SkinScrollBarTest : public ::testing::Test {
protected:
    void Make(DWORD style) {
        owner.Create("scroll owner", RECT{0, 0, 300, 100});
        QWidget* control = CreateControl("SCROLLBAR", owner.Widget(), WS_CHILD | WS_VISIBLE | style, "");
        control->setGeometry(0, 0, style & SBS_VERT ? 16 : 200, style & SBS_VERT ? 90 : 16);
        control->setProperty("kivo_id", 1001);
        ASSERT_TRUE(bar.SubclassDlgItem(1001, &owner));
        bar.SetScrollRange(0, 100);
    }
    QScrollBar* Native() { return qobject_cast<QScrollBar*>(bar.Widget()); }

    NotifyCounter owner;
    CSkinScrollBar bar;
};

}  // namespace

TEST_F(SkinScrollBarTest, EveryCodeMovesByItsAmountAndTellsTheParentOnce) {
    Make(SBS_HORZ);
    const ScrollCase cases[] = {
        {"line right", QAbstractSlider::SliderSingleStepAdd, 50, 10, 51},
        {"line left", QAbstractSlider::SliderSingleStepSub, 50, 10, 49},
        {"page right", QAbstractSlider::SliderPageStepAdd, 50, 10, 60},
        {"page left", QAbstractSlider::SliderPageStepSub, 50, 10, 40},
        {"page without page step", QAbstractSlider::SliderPageStepAdd, 50, 0, 50},
        {"line right at the end", QAbstractSlider::SliderSingleStepAdd, 100, 10, 100},
        {"line left at the start", QAbstractSlider::SliderSingleStepSub, 0, 10, 0},
        {"page right past the end", QAbstractSlider::SliderPageStepAdd, 95, 10, 100},
        {"to the end leaves it alone", QAbstractSlider::SliderToMaximum, 30, 10, 30},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        bar.SetScrollPos(c.start);
        bar.m_nPageStep = c.pageStep;
        owner.hscrolls = 0;
        Native()->triggerAction(c.action);
        EXPECT_EQ(bar.GetScrollPos(), c.expected);
        EXPECT_EQ(owner.hscrolls, 1);
        EXPECT_EQ(owner.vscrolls, 0);
    }
}

TEST_F(SkinScrollBarTest, ThumbDragNotifiesEveryStepThenPositionThenEnd) {
    Make(SBS_VERT);
    bar.SetScrollRange(-3600, 3600);  // negative positions survive the 16-bit thumb word
    bar.SetScrollPos(0);
    QScrollBar* native = Native();
    native->setSliderDown(true);
    native->setSliderPosition(-1200);
    EXPECT_EQ(bar.GetScrollPos(), -1200);
    native->setSliderPosition(-2500);
    EXPECT_EQ(bar.GetScrollPos(), -2500);
    EXPECT_EQ(owner.vscrolls, 2);
    native->setSliderDown(false);  // release: SB_THUMBPOSITION
    EXPECT_EQ(owner.vscrolls, 3);
    // The release of the mouse ends the scroll: told once more, position kept.
    owner.ShowWindow(SW_SHOW);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.Widget()));
    QTest::mouseRelease(native, Qt::LeftButton, {}, QPoint(5, 45));
    EXPECT_EQ(owner.vscrolls, 4);
    EXPECT_EQ(bar.GetScrollPos(), -2500);
    EXPECT_EQ(owner.hscrolls, 0);
}

TEST_F(SkinScrollBarTest, AThumbDragReachesPositionsBeyondTheThumbWord) {
    // A 30-minute movie has 45000 frames; its slider's thumb is dragged by the mouse.
    Make(SBS_HORZ);
    bar.SetScrollRange(0, 45000);
    bar.SetScrollPos(0);
    owner.ShowWindow(SW_SHOW);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.Widget()));
    QScrollBar* native = Native();
    const int y = native->height() / 2;
    QTest::mousePress(native, Qt::LeftButton, {}, QPoint(20, y));  // on the thumb, at the left
    QTest::mouseMove(native, QPoint(native->width() - 20, y));
    EXPECT_GT(bar.GetScrollPos(), 40000);
    QTest::mouseRelease(native, Qt::LeftButton, {}, QPoint(native->width() - 20, y));
    EXPECT_GT(bar.GetScrollPos(), 40000);
    EXPECT_EQ(bar.GetScrollPos(), native->sliderPosition());
}

TEST_F(SkinScrollBarTest, PlainScrollBarDoesNotMoveByItself) {
    owner.Create("plain owner", RECT{0, 0, 300, 100});
    QWidget* control = CreateControl("SCROLLBAR", owner.Widget(), WS_CHILD | WS_VISIBLE, "");
    auto* native = qobject_cast<QScrollBar*>(control);
    native->setValue(10);
    native->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(native->value(), 10);  // the owner moves a bar, not the bar itself
}
