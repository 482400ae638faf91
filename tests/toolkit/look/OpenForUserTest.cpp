// Help and the home page: opened with the desktop's handler, or a message
// box that says why not.
#include <gtest/gtest.h>

#include "platform/dialogs/ScopedDialogProvider.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/shell/RecordingShell.h"
#include "platform/shell/Shell.h"
#include "toolkit/OpenForUser.h"

using namespace platform;

TEST(OpenForUserTest, SaysSoWhenTheHandlerIsMissingOrFails) {
    struct Case {
        const char* name;
        bool hasOpener;
        bool opens;
        bool result;
        std::size_t shellCalls;
        const char* text;  // nullptr: no message box
    };
    const Case cases[] = {
        {"opened", true, true, true, 1, nullptr},
        {"no xdg-open", false, true, false, 0, kNoOpenerText},
        {"handler fails", true, false, false, 1, kCannotOpenText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shell = std::make_unique<RecordingShell>();
        RecordingShell& recorded = *shell;
        recorded.SetHasOpener(c.hasOpener);
        recorded.SetDefaultResult(c.opens);
        const auto previous = SetShellProvider(std::move(shell));
        auto dialogs = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs& boxes = *dialogs;
        ScopedDialogProvider scope(std::move(dialogs));
        if (c.text) boxes.QueueMessageBoxAnswer(IDOK);

        EXPECT_EQ(OpenForUser(0, "https://kivo.example/", "KIVOVIEW"), c.result);
        EXPECT_EQ(recorded.Calls().size(), c.shellCalls);
        const auto calls = boxes.Calls();
        ASSERT_EQ(calls.size(), c.text ? 1u : 0u);
        if (c.text) {
            EXPECT_EQ(calls[0].text.rfind(c.text, 0), 0u) << calls[0].text;
            EXPECT_EQ(calls[0].caption, "KIVOVIEW");
        }
        EXPECT_FALSE(boxes.HadUnexpectedCall());
        SetShellProvider(nullptr);
    }
}
