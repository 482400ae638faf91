#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/ScopedDialogProvider.h"
#include "platform/dialogs/ScriptedDialogs.h"

namespace {

using namespace platform;

// Installs a fresh script for one test and puts the previous provider back.
class ScriptedDialogsTest : public testing::Test {
protected:
    ScriptedDialogsTest() {
        auto owned = std::make_unique<ScriptedDialogs>();
        script = owned.get();
        guard = std::make_unique<ScopedDialogProvider>(std::move(owned));
    }
    ScriptedDialogs* script = nullptr;
    std::unique_ptr<ScopedDialogProvider> guard;
};

struct BoxCase {
    const char* name;
    UINT type;
    std::optional<int> queued;
    int expected;
    bool unexpected;
};

class ScriptedMessageBoxTest : public ScriptedDialogsTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(ScriptedMessageBoxTest, AnswersAndRecords) {
    const BoxCase& c = GetParam();
    if (c.queued) script->QueueMessageBoxAnswer(*c.queued);

    EXPECT_EQ(MessageBox(0x1234'0000'0007, "압축이 완료되었습니다.", "MPEG 압축", c.type), c.expected);

    const auto calls = script->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, DialogKind::MessageBox);
    EXPECT_EQ(calls[0].owner, 0x1234'0000'0007);
    EXPECT_EQ(calls[0].caption, "MPEG 압축");
    EXPECT_EQ(calls[0].text, "압축이 완료되었습니다.");
    EXPECT_EQ(calls[0].type, c.type);
    EXPECT_EQ(calls[0].unexpected, c.unexpected);
    EXPECT_EQ(script->HadUnexpectedCall(), c.unexpected);
    EXPECT_EQ(script->PendingAnswers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ScriptedMessageBoxTest,
    testing::Values(BoxCase{"OkAnswered", MB_OK | MB_ICONINFORMATION, IDOK, IDOK, false},
                    BoxCase{"YesAnswered", MB_YESNO, IDYES, IDYES, false},
                    BoxCase{"CancelAnswered", MB_YESNOCANCEL | MB_DEFBUTTON2, IDCANCEL, IDCANCEL, false},
                    BoxCase{"RetryAnswered", MB_RETRYCANCEL, IDRETRY, IDRETRY, false},
                    BoxCase{"OkUnanswered", MB_OK, std::nullopt, IDOK, true},
                    BoxCase{"YesNoUnanswered", MB_YESNO, std::nullopt, IDNO, true},
                    BoxCase{"OkCancelUnanswered", MB_OKCANCEL, std::nullopt, IDCANCEL, true},
                    BoxCase{"AbortRetryIgnoreUnanswered", MB_ABORTRETRYIGNORE, std::nullopt, IDABORT, true},
                    BoxCase{"AnswerTheBoxCannotGive", MB_OK, IDYES, IDOK, true},
                    BoxCase{"CancelForYesNo", MB_YESNO, IDCANCEL, IDNO, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ScriptedDialogsTest, EachKindTakesFromItsOwnQueueAndIsRecordedInOrder) {
    script->QueueMessageBoxAnswer(IDOK);
    script->QueueFolderAnswer("/tmp/pictures");
    script->QueueColorAnswer(RGB(1, 2, 3));
    script->QueueFileAnswer("/tmp/a.jpg", 2);

    EXPECT_EQ(ChooseColor(7, RGB(9, 9, 9)), RGB(1, 2, 3));
    FileDialogRequest request;
    request.open = false;
    request.title = "Save Picture Image";
    request.fileName = "Kivo1";
    request.filter = "JPEG Files|*.jpg|Bitmap File|*.bmp||";
    request.flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN;
    request.owner = 8;
    EXPECT_EQ(ShowFileDialog(request), (FileDialogResult{true, {"/tmp/a.jpg"}, 2}));
    EXPECT_EQ(BrowseForFolder(9, "Folder", "/tmp"), std::optional<std::string>("/tmp/pictures"));
    EXPECT_EQ(MessageBox(10, "text", "caption", MB_OK), IDOK);

    const auto calls = script->Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, DialogKind::Color);
    EXPECT_EQ(calls[0].owner, 7);
    EXPECT_EQ(calls[0].initialColor, RGB(9, 9, 9));
    EXPECT_EQ(calls[1].kind, DialogKind::File);
    EXPECT_EQ(calls[1].owner, 8);
    EXPECT_EQ(calls[1].caption, "Save Picture Image");
    EXPECT_EQ(calls[1].text, "Kivo1");
    EXPECT_FALSE(calls[1].request.open);
    EXPECT_EQ(calls[1].request.flags, 0x8804u);
    EXPECT_EQ(calls[1].request.filter, request.filter);
    EXPECT_EQ(calls[2].kind, DialogKind::Folder);
    EXPECT_EQ(calls[2].caption, "Folder");
    EXPECT_EQ(calls[2].text, "/tmp");
    EXPECT_EQ(calls[3].kind, DialogKind::MessageBox);
    EXPECT_FALSE(script->HadUnexpectedCall());
}

TEST_F(ScriptedDialogsTest, UnansweredDialogsCancelAndAreFlagged) {
    FileDialogRequest request;
    request.filterIndex = 3;
    EXPECT_EQ(ShowFileDialog(request), (FileDialogResult{false, {}, 3}));
    EXPECT_EQ(ChooseColor(0, RGB(1, 1, 1)), std::nullopt);
    EXPECT_EQ(BrowseForFolder(0, "", ""), std::nullopt);

    const auto calls = script->Calls();
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& call : calls) EXPECT_TRUE(call.unexpected);
}

TEST_F(ScriptedDialogsTest, AnswersAWorkerThreadAndWakesTheWaiter) {
    script->QueueMessageBoxAnswer(IDOK);
    int answer = 0;
    std::thread worker([&] { answer = MessageBox(0, "done", "MPEG 압축", MB_ICONINFORMATION); });
    EXPECT_TRUE(script->WaitForCalls(1, std::chrono::seconds(30)));
    worker.join();
    EXPECT_EQ(answer, IDOK);
    EXPECT_FALSE(script->WaitForCalls(2, std::chrono::milliseconds(0)));
}

TEST(ScopedDialogProviderTest, NestedScopesRestoreTheOuterScript) {
    auto outerOwned = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& outer = *outerOwned;
    ScopedDialogProvider outerGuard(std::move(outerOwned));
    {
        auto innerOwned = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs& inner = *innerOwned;
        ScopedDialogProvider innerGuard(std::move(innerOwned));
        inner.QueueMessageBoxAnswer(IDOK);
        MessageBox(0, "inner", "", MB_OK);
        EXPECT_EQ(inner.Calls().size(), 1u);
    }
    outer.QueueMessageBoxAnswer(IDOK);
    MessageBox(0, "outer", "", MB_OK);
    ASSERT_EQ(outer.Calls().size(), 1u);
    EXPECT_EQ(outer.Calls()[0].text, "outer");
}

}  // namespace
