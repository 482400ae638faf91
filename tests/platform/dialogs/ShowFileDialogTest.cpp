#include <gtest/gtest.h>

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/ScopedDialogProvider.h"
#include "platform/dialogs/ScriptedDialogs.h"

namespace {

using namespace platform;

// What ShowFileDialog makes of a provider's answer.
struct Case {
    const char* name;
    std::string defaultExt;
    FileDialogResult answer;
    FileDialogResult expected;
};

class ShowFileDialogTest : public testing::TestWithParam<Case> {};

TEST_P(ShowFileDialogTest, NormalisesTheAnswer) {
    const Case& c = GetParam();
    auto owned = std::make_unique<ScriptedDialogs>();
    owned->QueueFileAnswer(c.answer);
    ScopedDialogProvider guard(std::move(owned));

    FileDialogRequest request;
    request.open = false;
    request.defaultExt = c.defaultExt;
    request.filter = "Microsoft AVI|*.avi|All|*.*||";
    request.filterIndex = 1;
    EXPECT_EQ(ShowFileDialog(request), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ShowFileDialogTest,
    testing::Values(
        Case{"DefaultExtensionAppended", "avi", {true, {"/m/Capture"}, 1}, {true, {"/m/Capture.avi"}, 1}},
        Case{"TypedExtensionKept", "avi", {true, {"/m/clip.mov"}, 2}, {true, {"/m/clip.mov"}, 2}},
        Case{"NoDefaultExtension", "", {true, {"/m/Capture"}, 1}, {true, {"/m/Capture"}, 1}},
        Case{"EveryPathOfAMultipleChoice", "avi", {true, {"/m/a", "/m/b.avi"}, 1}, {true, {"/m/a.avi", "/m/b.avi"}, 1}},
        Case{"OkWithoutPathIsACancel", "avi", {true, {}, 2}, {false, {}, 1}},
        Case{"CancelDropsPathsAndKeepsTheFilter", "avi", {false, {"/m/x"}, 2}, {false, {}, 1}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
