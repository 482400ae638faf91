// The converter window driven in this process: counter and bar from the
// encoder's messages, and the convert button under a real mouse: nothing
// starts without a path, and a second start while converting is refused.
#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>

#include "convert/CConvertDlg.h"
#include "convert/ConvertFailureText.h"
#include "convert/ConvertResources.h"
#include "encoder/EncodeResult.h"
#include "platform/core/Controls.h"
#include "platform/dialogs/ScopedDialogProvider.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "tests/support/RealInput.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace platform;

void Show(CConvertDlg& dialog) {
    dialog.ShowWindow(SW_SHOW);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.Widget()));
}

// A user's click at the centre of the dialog's button with that id.
void ClickButton(CConvertDlg& dialog, int id) {
    QWidget* button = dialog.GetDlgItem(id)->Widget();
    ASSERT_NE(button, nullptr);
    kivo::test::Click(button, button->rect().center());
}

// Holds back the calls queued to an object (the worker's report of its end),
// so that a conversion stays under way however quickly its worker finishes
// while the mouse's events run the event loop.
class QueuedCallGate : public QObject {
public:
    explicit QueuedCallGate(QObject& target) { target.installEventFilter(this); }
    int Held() const { return m_held; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MetaCall) return false;
        ++m_held;
        return true;
    }

private:
    int m_held = 0;
};

TEST(ConvertWindowTest, CounterShowsFullNumbersWhileTheBarStaysIn16Bits) {
    CConvertDlg dialog(nullptr);
    dialog.SetAviPath("/m/rec.avi");
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetWindowText(), kConvertCaption);
    EXPECT_EQ(dialog.GetDlgItem(IDC_AVI_PATH)->GetWindowText(), "/m/rec.avi");
    const struct {
        WPARAM total;
        WPARAM current;
        std::string counter;
        LRESULT bar;
    } cases[] = {
        {250, 17, "17 / 250", 17},
        {70000, 35000, "35000 / 70000", 32767},
    };
    for (const auto& c : cases) {
        dialog.SendMessage(WM_ENCODE_TOTAL, c.total);
        EXPECT_EQ(dialog.GetDlgItem(IDC_COUNTER)->GetWindowText(), "0 / " + std::to_string(c.total));
        dialog.SendMessage(WM_ENCODE_PROGRESS, c.current);
        EXPECT_EQ(dialog.GetDlgItem(IDC_COUNTER)->GetWindowText(), c.counter);
        EXPECT_EQ(dialog.GetDlgItem(IDC_PROGRESS)->SendMessage(PBM_GETPOS), c.bar);
    }
}

TEST(ConvertWindowTest, EmptyPathStartsNothing) {
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* dialogs = scripted.get();
    ScopedDialogProvider scope(std::move(scripted));
    CConvertDlg dialog(nullptr);
    ASSERT_TRUE(dialog.Create());
    Show(dialog);
    ClickButton(dialog, IDC_CONVERT);
    EXPECT_TRUE(dialog.IsIdle());
    EXPECT_TRUE(dialogs->Calls().empty());
}

TEST(ConvertWindowTest, SecondStartWhileConvertingIsRefused) {
    kivo::test::TempEnvironment env;
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* dialogs = scripted.get();
    dialogs->QueueMessageBoxAnswer(IDOK);
    ScopedDialogProvider scope(std::move(scripted));
    // The missing file fails at once in the worker; the idle flag only comes
    // back when the worker's end reaches the window, which the gate holds back.
    CConvertDlg dialog(nullptr);
    dialog.SetAviPath(env.Root() + "/none.avi");
    ASSERT_TRUE(dialog.Create());
    Show(dialog);
    QueuedCallGate gate(dialog);
    ClickButton(dialog, IDC_CONVERT);
    EXPECT_FALSE(dialog.IsIdle());
    // The worker has ended and its report waits at the gate: still converting.
    ASSERT_TRUE(kivo::test::WaitUntil([&] { return gate.Held() > 0; }, 10000));
    EXPECT_TRUE(dialogs->Calls().empty());
    ClickButton(dialog, IDC_CONVERT);
    EXPECT_FALSE(dialog.IsIdle());
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_EQ(dialogs->Calls()[0].text, kBusyText);
    EXPECT_EQ(dialogs->Calls()[0].caption, kConvertCaption);
    EXPECT_EQ(dialogs->Calls()[0].type, MB_OK | MB_ICONINFORMATION);
}

TEST(ConvertWindowTest, AFailedConversionSaysSoAndWhy) {
    kivo::test::TempEnvironment env;
    env.WriteFile(env.Root() + "/text.avi", "just some words, not a movie\n");
    const struct {
        std::string path;
        encoder::EncodeResult reason;
    } cases[] = {
        {env.Root() + "/missing.avi", encoder::EncodeResult::MissingFile},
        {env.Root() + "/text.avi", encoder::EncodeResult::NotAMovie},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto scripted = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs* dialogs = scripted.get();
        dialogs->QueueMessageBoxAnswer(IDOK);
        ScopedDialogProvider scope(std::move(scripted));
        CConvertDlg dialog(nullptr);
        dialog.SetAviPath(c.path);
        ASSERT_TRUE(dialog.Create());
        dialog.SendMessage(WM_STATIC_LBUTTONUP, IDC_CONVERT);
        ASSERT_TRUE(kivo::test::WaitUntil([&] { return !dialogs->Calls().empty(); }, 30000));
        const DialogCall box = dialogs->Calls()[0];
        EXPECT_EQ(box.text, ConvertFailureText(static_cast<int>(c.reason)));
        EXPECT_NE(box.text, kDoneText);
        EXPECT_EQ(box.caption, kConvertCaption);
        EXPECT_EQ(box.type, MB_OK | MB_ICONERROR);
        EXPECT_TRUE(dialog.ConversionFailed());
        EXPECT_TRUE(dialog.ResultName().empty());
    }
}

}  // namespace
