// The converter window driven in this process: counter and bar from the
// encoder's messages, and the refusal of a second start.
#include <gtest/gtest.h>

#include "CConvertDlg.h"
#include "ConvertFailureText.h"
#include "ConvertResources.h"
#include "encoder/EncodeResult.h"
#include "platform/core/Controls.h"
#include "platform/dialogs/ScopedDialogProvider.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace platform;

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
    dialog.SendMessage(WM_STATIC_LBUTTONUP, IDC_CONVERT);
    EXPECT_TRUE(dialog.IsIdle());
    EXPECT_TRUE(dialogs->Calls().empty());
}

TEST(ConvertWindowTest, SecondStartWhileConvertingIsRefused) {
    kivo::test::TempEnvironment env;
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* dialogs = scripted.get();
    dialogs->QueueMessageBoxAnswer(IDOK);
    ScopedDialogProvider scope(std::move(scripted));
    // The missing file fails at once in the worker, but the idle flag only
    // comes back when the worker's end reaches the window through the event
    // loop, which this test does not run before the second press.
    CConvertDlg dialog(nullptr);
    dialog.SetAviPath(env.Root() + "/none.avi");
    ASSERT_TRUE(dialog.Create());
    dialog.SendMessage(WM_STATIC_LBUTTONUP, IDC_CONVERT);
    EXPECT_FALSE(dialog.IsIdle());
    dialog.SendMessage(WM_STATIC_LBUTTONUP, IDC_CONVERT);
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
