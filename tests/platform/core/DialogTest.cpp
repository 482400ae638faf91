// Dialogs from numbered templates: controls by id, dialog units, modal runs,
// the keyboard of a dialog and its message pre-filter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"

using namespace platform;

namespace {

// Builds dialogs from constant templates and checks the windows, focus rules and results that come
// out of them. Some tests call Create and inspect or type into the dialog directly. Others call
// DoModal, which blocks until the run ends, so they queue a zero-delay timer first and act from
// inside the run. TestDialog sits between both kinds and the real Dialog, counting initialisations
// and F1 presses and passing on the keys it does not swallow.
constexpr DialogItemTemplate kItems[] = {
    {"STATIC", 1001, "", RECT{4, 8, 44, 24}, WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY},
    {"SCROLLBAR", 1002, "", RECT{0, 40, 100, 48}, WS_CHILD | WS_VISIBLE | SBS_HORZ},
    {"EDIT", 1003, "start", RECT{0, 60, 100, 72}, WS_CHILD | WS_DISABLED},
    {"NoSuchClass", 1004, "", RECT{0, 0, 1, 1}, WS_CHILD},
};
// Has no button among its items, so a run of this dialog that ends with IDOK or IDCANCEL on a key
// press got that result from the keyboard handling alone.
constexpr DialogTemplate kTemplate{100, "템플릿 시험", RECT{0, 0, 200, 100}, WS_POPUP, kItems};

constexpr DialogItemTemplate kButtons[] = {
    {"BUTTON", IDOK, "OK", RECT{10, 10, 60, 24}, WS_CHILD | WS_VISIBLE},
    {"BUTTON", IDCANCEL, "Cancel", RECT{70, 10, 120, 24}, WS_CHILD | WS_VISIBLE},
};
constexpr DialogTemplate kButtonTemplate{101, "OK", RECT{0, 0, 130, 40}, WS_POPUP, kButtons};

class TestDialog : public Dialog {
public:
    using Dialog::Dialog;
    int inits = 0;
    bool swallowF1 = false;
    int f1Seen = 0;

    // Counts before it decides, so f1Seen rises whether or not the key is swallowed. Returning
    // true stops the message here; the other messages must reach the base, whose filter handles
    // Enter and Escape.
    bool PreTranslateMessage(MSG& msg) override {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_F1) {
            ++f1Seen;
            if (swallowF1) return true;
        }
        return Dialog::PreTranslateMessage(msg);
    }

protected:
    bool OnInitDialog() override {
        ++inits;
        return true;
    }
};

}  // namespace

TEST(DialogTest, TemplateMakesControlsByIdInPixels) {
    TestDialog dialog(kTemplate);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.inits, 1);
    EXPECT_EQ(dialog.GetWindowText(), "템플릿 시험");
    // 200 x 100 dialog units at base units 6 x 12.
    EXPECT_EQ(dialog.GetClientRect(), (RECT{0, 0, 300, 150}));
    Window* label = dialog.GetDlgItem(1001);
    ASSERT_NE(label, nullptr);
    // The template rectangle holds corners, not sizes. Horizontal units scale by 6/4 and vertical
    // ones by 12/8, so left 4 becomes 6, top 8 becomes 12, width 44 - 4 = 40 becomes 60 and height
    // 24 - 8 = 16 becomes 24.
    EXPECT_EQ(label->Widget()->geometry(), QRect(6, 12, 60, 24));
    Window* edit = dialog.GetDlgItem(1003);
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->IsWindowEnabled());
    EXPECT_EQ(edit->GetWindowText(), "start");
    EXPECT_EQ(dialog.GetDlgItem(1004), nullptr);  // unknown classes are skipped
    EXPECT_EQ(dialog.GetDlgItem(9999), nullptr);
}

TEST(DialogTest, OwnedDialogOpensCentredOverItsOwner) {
    TestDialog owner(kTemplate);
    ASSERT_TRUE(owner.Create());
    // SWP_NOSIZE makes the two zeros for width and height ignored; only the position changes.
    owner.SetWindowPos(200, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    owner.ShowWindow(SW_SHOW);
    TestDialog owned(kButtonTemplate, &owner);
    ASSERT_TRUE(owned.Create());
    owned.ShowWindow(SW_SHOW);
    const QPoint offset = owned.Widget()->frameGeometry().center() - owner.Widget()->frameGeometry().center();
    // Sums the horizontal and vertical distance. The slack of 2 covers whole-pixel rounding of the
    // two centres: being off by 1 each way passes, being off by 3 in one direction fails.
    EXPECT_LE(offset.manhattanLength(), 2) << "opened at " << owned.Widget()->x() << "," << owned.Widget()->y();
}

TEST(DialogTest, EnterAndEscapeEndModalRun) {
    struct Case { Qt::Key key; int result; };
    for (const Case c : {Case{Qt::Key_Return, IDOK}, Case{Qt::Key_Escape, IDCANCEL}}) {
        TestDialog dialog(kTemplate);
        // The window exists only once DoModal has made it, so Widget() must be read when the timer
        // fires, not when it is queued. The captured references stay valid because DoModal blocks
        // inside this loop body.
        QTimer::singleShot(0, [&] { QTest::keyClick(dialog.Widget(), c.key); });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.Widget(), nullptr);  // the window is gone after the run
    }
}

TEST(DialogTest, OkAndCancelButtonClicksEndModalRun) {
    for (const int id : {IDOK, IDCANCEL}) {
        TestDialog dialog(kButtonTemplate);
        QTimer::singleShot(0, [&] { QTest::mouseClick(dialog.GetDlgItem(id)->Widget(), Qt::LeftButton); });
        QTimer guard;  // ends an unanswered run as a failure instead of a hang
        guard.setSingleShot(true);
        // The value -1 matches neither button id, so a run ended by the guard fails the comparison
        // below.
        QObject::connect(&guard, &QTimer::timeout, [&] { dialog.EndDialog(-1); });
        guard.start(10000);
        EXPECT_EQ(dialog.DoModal(), id);
    }
}

TEST(DialogTest, PreTranslateMessageSeesKeysFirstAndCanSwallowThem) {
    TestDialog dialog(kTemplate);
    dialog.Create();
    dialog.ShowWindow(SW_SHOW);
    dialog.swallowF1 = true;
    QTest::keyClick(dialog.Widget(), Qt::Key_F1);
    EXPECT_EQ(dialog.f1Seen, 1);
    // Keys aimed at a child control reach the dialog's filter too.
    QTest::keyClick(dialog.GetDlgItem(1002)->Widget(), Qt::Key_F1);
    EXPECT_EQ(dialog.f1Seen, 2);
}

TEST(DialogTest, ModalEndDialogFromHandlerReturnsItsResult) {
    TestDialog dialog(kTemplate);
    QTimer::singleShot(0, [&] { dialog.EndDialog(1234); });
    EXPECT_EQ(dialog.DoModal(), 1234);
}

TEST(DialogTest, ModalRunEndsWithItsWindowAndSurvivesHiding) {
    TestDialog dialog(kTemplate);
    QTimer::singleShot(0, [&] {
        dialog.ShowWindow(SW_HIDE);  // hiding is no ending
        // Queued from within the first callback, so the loop has to come round once more after the
        // hide before the window is destroyed. A run that ended on hiding would never get here
        // while DoModal is active.
        QTimer::singleShot(0, [&] { dialog.DestroyWindow(); });
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { dialog.EndDialog(-1); });
    guard.start(30000);
    // No EndDialog was called, so the run reports 0; the guard would have made it -1.
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(dialog.Widget(), nullptr);
}

TEST(DialogTest, EndDialogDuringInitEndsTheRunAtOnce) {
    struct EndsAtInit : TestDialog {
        using TestDialog::TestDialog;
        bool OnInitDialog() override {
            // Called before the modal loop has anything to wait for, so DoModal must keep the 42
            // and return it without needing a further event.
            EndDialog(42);
            return true;
        }
    };
    EndsAtInit dialog(kTemplate);
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_EQ(dialog.Widget(), nullptr);
}

// ES_NUMBER: digits only, typed or pasted; the program's own text is taken.
TEST(DialogTest, NumberEditTakesOnlyDigits) {
    // Static storage gives the array a fixed address, which a constant expression may hold; an
    // ordinary local array has none.
    static constexpr DialogItemTemplate kEdits[] = {
        {"EDIT", 1, "", RECT{0, 0, 50, 12}, WS_CHILD | WS_VISIBLE | ES_NUMBER},
        {"EDIT", 2, "", RECT{0, 20, 50, 32}, WS_CHILD | WS_VISIBLE},
    };
    static constexpr DialogTemplate kEditTemplate{102, "edits", RECT{0, 0, 60, 40}, WS_POPUP, kEdits};
    TestDialog dialog(kEditTemplate);
    ASSERT_TRUE(dialog.Create());
    dialog.ShowWindow(SW_SHOW);
    Window* number = dialog.GetDlgItem(1);
    Window* plain = dialog.GetDlgItem(2);
    ASSERT_NE(number, nullptr);
    ASSERT_NE(plain, nullptr);
    for (Window* edit : {number, plain}) {
        edit->Widget()->setFocus();
        QTest::keyClicks(edit->Widget(), "12a-3 .4");
    }
    // The letter, minus sign, space and full stop are each dropped on their own, and the digits
    // around them still go in: "12a-3 .4" leaves "1234".
    EXPECT_EQ(number->GetWindowText(), "1234");
    EXPECT_EQ(plain->GetWindowText(), "12a-3 .4");
    number->SetWindowText("x7");
    EXPECT_EQ(number->GetWindowText(), "x7");
}

// A modal run disables its owner only, so a program's other windows (a popup
// menu opened over its main dialog) keep their input.
TEST(DialogTest, ModalRunBlocksOnlyTheOwner) {
    Window owner;
    ASSERT_TRUE(owner.CreateEx(0, "owner", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}));
    for (Window* parent : {static_cast<Window*>(nullptr), &owner}) {
        TestDialog dialog(kTemplate, parent);
        QWidget* modal = nullptr;  // the run ends only from the timer, so it ran
        QTimer::singleShot(0, [&] {
            // Sampled before EndDialog, while the run is still active. Qt reports a modal widget
            // only in the round that has an owner.
            modal = QApplication::activeModalWidget();
            dialog.EndDialog(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        if (parent) {
            EXPECT_NE(modal, nullptr);
        } else {
            EXPECT_EQ(modal, nullptr);
        }
    }
}

TEST(DialogTest, EnterIsANewLineOnlyInAMultiLineEditThatWantsIt) {
    constexpr DialogItemTemplate kEdits[] = {
        {"EDIT", 1, "", RECT{0, 0, 100, 40}, WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN},
        {"EDIT", 2, "", RECT{0, 50, 100, 90}, WS_CHILD | WS_VISIBLE | ES_MULTILINE},
        {"EDIT", 3, "", RECT{0, 100, 100, 112}, WS_CHILD | WS_VISIBLE},
    };
    const DialogTemplate edits{102, "", RECT{0, 0, 120, 120}, WS_POPUP, kEdits};
    struct Case {
        int id;
        bool newLine;  // else Enter ends the dialog as OK
    };
    for (const Case c : {Case{1, true}, Case{2, false}, Case{3, false}}) {
        TestDialog dialog(edits);
        ASSERT_TRUE(dialog.Create());
        dialog.ShowWindow(SW_SHOW);
        // This pointer is good only until Enter is pressed: in the cases that end the dialog the
        // edit goes with it, so the text is later read through a fresh GetDlgItem.
        QWidget* edit = dialog.GetDlgItem(c.id)->Widget();
        QTest::keyClicks(edit, "a");
        QTest::keyClick(edit, Qt::Key_Return);
        // The dialog was opened with Create, so there is no DoModal result to check. A window that
        // is gone is the sign that Enter was taken as OK.
        EXPECT_EQ(dialog.Widget() != nullptr, c.newLine) << c.id;
        if (c.newLine) {
            EXPECT_EQ(dialog.GetDlgItem(c.id)->GetWindowText(), "a\n");
        }
    }
}
