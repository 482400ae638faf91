// The combo box control: rows by message, the choice set by the program
// without a notice, and CBN_SELCHANGE for the user's choice.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"

using namespace platform;

namespace {

constexpr int kComboId = 1010;
// Two styles side by side: the first box lets the user type text, the second only offers its list.
constexpr DialogItemTemplate kItems[] = {
    {"COMBOBOX", kComboId, "", RECT{4, 4, 80, 60}, WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN},
    {"COMBOBOX", kComboId + 1, "", RECT{4, 20, 80, 60}, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST},
};
constexpr DialogTemplate kTemplate{102, "combo", RECT{0, 0, 100, 80}, WS_POPUP, kItems};

// Reads the selection while the notice is being handled, so the recorded rows also prove that the
// box has already changed by then.
class ComboOwner : public Dialog {
public:
    ComboOwner() : Dialog(kTemplate) {}
    std::vector<int> changes;  // the row read at each CBN_SELCHANGE

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // WM_COMMAND carries the control's id in the low word and the notice code in the high
        // word. Notices from the second box go on to the base class.
        if (message == WM_COMMAND && LOWORD(static_cast<std::uintptr_t>(wParam)) == kComboId &&
            HIWORD(static_cast<std::uintptr_t>(wParam)) == CBN_SELCHANGE) {
            changes.push_back(static_cast<int>(GetDlgItem(kComboId)->SendMessage(CB_GETCURSEL)));
            return 0;
        }
        return Dialog::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

TEST(ComboBoxTest, RowsChoiceAndTheUsersChange) {
    ComboOwner owner;
    ASSERT_TRUE(owner.Create());
    Window* combo = owner.GetDlgItem(kComboId);
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(qobject_cast<QComboBox*>(combo->Widget())->isEditable());
    EXPECT_FALSE(qobject_cast<QComboBox*>(owner.GetDlgItem(kComboId + 1)->Widget())->isEditable());
    EXPECT_EQ(combo->SendMessage(CB_GETCURSEL), CB_ERR);
    // The message passes the address of the row's text as an integer in lParam.
    for (const char* row : {"12시", "1시", "3시"}) combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    EXPECT_EQ(combo->SendMessage(CB_GETCOUNT), 3);
    EXPECT_EQ(combo->SendMessage(CB_SETCURSEL, 0), 0);
    EXPECT_EQ(combo->SendMessage(CB_SETCURSEL, 7), CB_ERR);  // outside: no choice
    // The refused row 7 also cleared the earlier choice of row 0.
    EXPECT_EQ(combo->SendMessage(CB_GETCURSEL), CB_ERR);
    // Chosen again to give the key presses below a known start.
    combo->SendMessage(CB_SETCURSEL, 0);
    EXPECT_TRUE(owner.changes.empty());  // the program's choice tells nobody
    QTest::keyClick(combo->Widget(), Qt::Key_Down);
    QTest::keyClick(combo->Widget(), Qt::Key_Down);
    // From row 0 each Down key moves one row and sends one notice, so the handler reads 1 and then
    // 2.
    EXPECT_EQ(owner.changes, (std::vector<int>{1, 2}));
    EXPECT_EQ(qobject_cast<QComboBox*>(combo->Widget())->currentText().toStdString(), "3시");
    combo->SendMessage(CB_RESETCONTENT);
    EXPECT_EQ(combo->SendMessage(CB_GETCOUNT), 0);
}
