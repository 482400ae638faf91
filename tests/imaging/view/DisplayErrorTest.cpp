// The library's error box (DisplayError) goes through the platform's message box seam. (Kept
// apart from the window tests: Dialogs.h and Window.h both define IDOK.)
#include <gtest/gtest.h>

#include "imaging/ErrorCodes.h"
#include "imaging/LBase.h"
#include "imaging/view/DisplayError.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/ScriptedDialogs.h"

using namespace imaging;

TEST(DisplayErrorTest, ShowsTheTextInAMessageBox) {
    auto scripted = std::make_unique<platform::ScriptedDialogs>();
    platform::ScriptedDialogs* dialogs = scripted.get();
    dialogs->QueueMessageBoxAnswer(platform::IDOK);
    auto previous = platform::SetDialogProvider(std::move(scripted));
    EXPECT_EQ(DisplayError(0, LBase::GetErrorString(kErrorCorrupt)), 1);
    const auto calls = dialogs->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "The picture file is damaged or incomplete");
    platform::SetDialogProvider(std::move(previous));
}
