// The address dialog run modally: typed text taken by Enter and by "추가";
// Escape, "취소" and the close button cancel.
#include <gtest/gtest.h>

#include <QTimer>
#include <functional>

#include "DialogTestSupport.h"
#include "editor/dialogs/CAddressDlg.h"
#include "editor/pagehost/EditorIds.h"

namespace editor {
namespace {

using namespace platform;

// The skin is loaded before each test and freed after it. The dialogs are locals of the test
// bodies, so they are destroyed before TearDown frees the module they were built from.
class AddressDlgTest : public ::testing::Test {
protected:
    void SetUp() override { m_skin = test::LoadSkin(); ASSERT_TRUE(m_skin); }
    void TearDown() override { FreeLibrary(m_skin); }

    // Runs the dialog; once it shows, types text into the edit and ends it with finish.
    int Run(CAddressDlg& dialog, const QString& text, const std::function<void(CAddressDlg&)>& finish) {
        // DoModal blocks until the dialog ends, so the input is queued first: the zero timer fires
        // inside the dialog's own event loop. The captured references stay valid because Run waits
        // in DoModal meanwhile.
        QTimer::singleShot(0, [&] {
            Window* edit = dialog.GetDlgItem(IDC_ADDRESS_EDIT);
            ASSERT_NE(edit, nullptr);
            QTest::keyClicks(edit->Widget(), text);
            finish(dialog);
        });
        return dialog.DoModal();
    }
    // The key goes to the edit, where the user's focus is after typing, so the dialog must act on
    // it from there.
    static void Key(CAddressDlg& dialog, Qt::Key key) {
        QTest::keyClick(dialog.GetDlgItem(IDC_ADDRESS_EDIT)->Widget(), key);
    }
    static void Button(CAddressDlg& dialog, int id) { test::Click(*dialog.GetDlgItem(id)); }

    ResourceModule m_skin;
};

TEST_F(AddressDlgTest, EnterAndAddTakeTheTextAsTyped) {
    for (const auto& finish : std::vector<std::function<void(CAddressDlg&)>>{
             [](CAddressDlg& d) { Key(d, Qt::Key_Return); }, [](CAddressDlg& d) { Button(d, IDC_ADDRESS_ADD); }}) {
        CAddressDlg dialog(m_skin.get());
        // The space and the letter after the address show that the text is neither trimmed nor
        // checked as an address.
        EXPECT_EQ(Run(dialog, "192.168.0.7 x", finish), IDOK);
        EXPECT_EQ(dialog.Address(), "192.168.0.7 x");
    }
}

TEST_F(AddressDlgTest, EscapeCancelAndCloseCancel) {
    for (const auto& finish : std::vector<std::function<void(CAddressDlg&)>>{
             [](CAddressDlg& d) { Key(d, Qt::Key_Escape); }, [](CAddressDlg& d) { Button(d, IDC_ADDRESS_CANCEL); },
             [](CAddressDlg& d) { Button(d, IDC_ADDRESS_CLOSE); }}) {
        CAddressDlg dialog(m_skin.get());
        EXPECT_EQ(Run(dialog, "10.0.0.1", finish), IDCANCEL);
        EXPECT_EQ(dialog.Address(), "");
    }
}

TEST_F(AddressDlgTest, TakesItsBackgroundsSizeAndPlacesItsControls) {
    CAddressDlg dialog(m_skin.get());
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetClientRect().Width(), 372);
    EXPECT_EQ(dialog.GetClientRect().Height(), 116);
    struct Place {
        int id, x, y;
    };
    for (const Place p : {Place{IDC_ADDRESS_EDIT, 110, 39}, Place{IDC_ADDRESS_ADD, 126, 77},
                          Place{IDC_ADDRESS_CANCEL, 189, 77}, Place{IDC_ADDRESS_CLOSE, 340, 1}}) {
        const RECT r = dialog.GetDlgItem(p.id)->GetWindowRect();
        // GetWindowRect gives screen coordinates. Converting them makes the expected places
        // independent of where the dialog opens.
        const POINT at = dialog.ScreenToClient(POINT{r.left, r.top});
        EXPECT_EQ(at.x, p.x) << p.id;
        EXPECT_EQ(at.y, p.y) << p.id;
    }
}

}  // namespace
}  // namespace editor
