/*
 * Drives the sensitivity dialog through its real modal loop, typing into the edit, scrolling the
 * bar and clicking its buttons. The dialog's m_nValue, the edit and the bar are kept in step, but
 * only the bar is held to 5 to 100. Work on an open dialog is queued on a timer beforehand,
 * because the modal call does not return until a button closes it.
 */
#include <gtest/gtest.h>

#include <QTimer>
#include <QtTest/QTest>
#include <climits>
#include <functional>

#include "platform/core/Controls.h"
#include "platform/core/Messages.h"
#include "platform/core/ScrollBar.h"
#include "viewer/surveillance/SensitivityDlg.h"
#include "viewer/surveillance/SensitivityTemplate.h"
#include "viewer/surveillance/Surveillance.h"

using namespace platform;

namespace {

Window* Edit(Window& dialog) { return dialog.GetDlgItem(IDC_SENSITIVITY_EDIT); }
// Gives null when the control is absent or is not a ScrollBar.
ScrollBar* Bar(Window& dialog) { return dynamic_cast<ScrollBar*>(dialog.GetDlgItem(IDC_SENSITIVITY_SCROLL)); }

// Runs dialog modally; act runs inside the run, then the button with id ends it.
int RunWith(CSensitivityDlg& dialog, const std::function<void()>& act, int button) {
    // Queued before DoModal, this runs once the modal loop handles events, when the controls
    // exist. The captured references stay valid because DoModal blocks in this same scope. A
    // failed ASSERT inside act leaves only act, so the click still closes the dialog.
    QTimer::singleShot(0, [&] {
        act();
        QTest::mouseClick(dialog.GetDlgItem(button)->Widget(), Qt::LeftButton);
    });
    return dialog.DoModal();
}

TEST(SensitivityDlgTest, OpensWithTheValueInTheEditAndOnTheBar) {
    CSensitivityDlg dialog(nullptr);
    // Must be set before the run, since the controls are filled from it on opening.
    dialog.m_nValue = 37;
    RunWith(dialog, [&] {
        EXPECT_EQ(Edit(dialog)->GetWindowText(), "37");
        ASSERT_NE(Bar(dialog), nullptr);
        EXPECT_EQ(Bar(dialog)->GetScrollPos(), 37);
        int low = 0, high = 0;
        Bar(dialog)->GetScrollRange(&low, &high);
        EXPECT_EQ(low, 5);
        EXPECT_EQ(high, 100);
        EXPECT_EQ(dialog.GetWindowText(), "CCTV");
    }, IDCANCEL);
}

TEST(SensitivityDlgTest, TypedTextSetsTheValueAndMovesTheBarWithinItsRange) {
    struct Case { const char* text; int value; int bar; };
    // The typed number is kept as it is while the bar stops at its nearest end: 200 puts the bar
    // at 100, and 3 puts it at 5. OK does not pull the value back to the bar's position.
    for (const Case c : {Case{"200", 200, 100}, Case{"abc", 0, 5}, Case{"", 0, 5}, Case{"42", 42, 42},
                         Case{"3", 3, 5}}) {
        CSensitivityDlg dialog(nullptr);
        const int result = RunWith(dialog, [&] {
            Edit(dialog)->SetWindowText(c.text);
            EXPECT_EQ(dialog.m_nValue, c.value) << c.text;
            EXPECT_EQ(Bar(dialog)->GetScrollPos(), c.bar) << c.text;
        }, IDOK);
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.m_nValue, c.value) << c.text;
    }
}

TEST(SensitivityDlgTest, MovingTheBarShowsItsPositionInTheEdit) {
    struct Case { int code; int thumb; int value; };
    // The dialog starts at 10, so a page moves by 4 (14 or 6) and a line by 1 (11). The thumb
    // position matters only for the two thumb codes.
    for (const Case c : {Case{SB_PAGERIGHT, 0, 14}, Case{SB_PAGELEFT, 0, 6}, Case{SB_LINERIGHT, 0, 11},
                         Case{SB_THUMBTRACK, 73, 73}, Case{SB_THUMBPOSITION, 100, 100}}) {
        CSensitivityDlg dialog(nullptr);
        RunWith(dialog, [&] {
            Bar(dialog)->SendMessage(OCM_HSCROLL, MAKEWPARAM(c.code, c.thumb), 0);
            EXPECT_EQ(dialog.m_nValue, c.value) << c.code;
            EXPECT_EQ(Edit(dialog)->GetWindowText(), std::to_string(c.value));
        }, IDOK);
        EXPECT_EQ(dialog.m_nValue, c.value);
    }
}

TEST(SensitivityDlgTest, ParseValueReadsLeadingDecimalDigits) {
    struct Case { const char* text; int value; };
    // Leading blanks and one sign are accepted, and reading stops at the first other character. No
    // digits give 0, and numbers too large for an int stop at its limits.
    for (const Case c : {Case{"200", 200}, Case{"", 0}, Case{"abc", 0}, Case{"12abc", 12}, Case{"  7", 7},
                         Case{"-4", -4}, Case{"+9", 9}, Case{"-", 0}, Case{"99999999999999999999", INT_MAX},
                         Case{"-99999999999999999999", INT_MIN}, Case{"2147483647", INT_MAX}}) {
        EXPECT_EQ(CSensitivityDlg::ParseValue(c.text), c.value) << c.text;
    }
}

// The main window's menu item: OK takes the dialog's value, Cancel keeps the old one.
TEST(SensitivityDlgTest, EditSensitivityKeepsTheValueOnlyOnOk) {
    struct Case { int button; int sensitivity; };
    for (const Case c : {Case{IDOK, 200}, Case{IDCANCEL, 10}}) {
        CSurveillance surveillance(nullptr);
        QTimer::singleShot(0, [&] {
            // EditSensitivity creates the dialog itself, so the test has to find it by its title.
            Window* dialog = Window::FromHandle(FindWindow("CCTV"));
            ASSERT_NE(dialog, nullptr);
            Edit(*dialog)->SetWindowText("200");
            QTest::mouseClick(dialog->GetDlgItem(c.button)->Widget(), Qt::LeftButton);
        });
        // Blocks until the queued click. After Cancel the sensitivity is still the initial 10,
        // although 200 was typed.
        surveillance.EditSensitivity(nullptr);
        EXPECT_EQ(surveillance.Sensitivity(), c.sensitivity);
    }
}

}  // namespace
