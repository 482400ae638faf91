// The compose hand-off: what xdg-email is given, checked through a stand-in
// the test installs that records its arguments.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <string>

#include "TempEnvironment.h"
#include "WaitUntil.h"
#include "mail/MailCompose.h"

using mail::ComposeRequest;
using mail::ComposeResult;

namespace {

using Args = std::vector<std::string>;

// Points KIVO_XDG_EMAIL at a program for the life of the object.
class XdgEmailOverride {
public:
    explicit XdgEmailOverride(const std::string& program)
        : m_had(qEnvironmentVariableIsSet("KIVO_XDG_EMAIL")), m_old(qgetenv("KIVO_XDG_EMAIL")) {
        qputenv("KIVO_XDG_EMAIL", QByteArray::fromStdString(program));
    }
    ~XdgEmailOverride() {
        if (m_had)
            qputenv("KIVO_XDG_EMAIL", m_old);
        else
            qunsetenv("KIVO_XDG_EMAIL");
    }

private:
    bool m_had;
    QByteArray m_old;
};

}  // namespace

TEST(MailComposeTest, ArgumentsCarryOnlyWhatIsThereEachAsOneArgument) {
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    struct Case {
        ComposeRequest request;
        Args args;
    };
    const Case cases[] = {
        {{"제목", "본문\n둘째 줄", ""}, {"--utf8", "--subject", "제목", "--body", "본문\n둘째 줄"}},
        {{"", "", ""}, {"--utf8"}},
        {{"--body", "-x", "/m/clip.avi"}, {"--utf8", "--subject", "--body", "--body", "-x", "--attach", "/m/clip.avi"}},
        {{"s", "", "-photo.jpg"}, {"--utf8", "--subject", "s", "--attach", std::string(cwd) + "/-photo.jpg"}},
    };
    for (const Case& c : cases) EXPECT_EQ(mail::ComposeArguments(c.request), c.args) << c.request.subject;
}

TEST(MailComposeTest, TheInstalledHandlerReceivesSubjectBodyAndAttachment) {
    kivo::test::TempEnvironment env;
    const std::string handler = env.Root() + "/xdg-email", record = env.Root() + "/record";
    env.WriteFile(handler, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + ".new'\nmv '" + record + ".new' '" + record + "'\n");
    ::chmod(handler.c_str(), 0700);
    const std::string picture = env.Root() + "/photo.jpg";
    env.WriteFile(picture, "jpeg");
    const XdgEmailOverride use(handler);

    EXPECT_EQ(mail::ComposeInMailProgram({"제목", "본문", picture}), ComposeResult::Started);
    ASSERT_TRUE(kivo::test::WaitUntil([&] { return ::access(record.c_str(), F_OK) == 0; }, 20000));
    EXPECT_EQ(kivo::test::TempEnvironment::ReadFile(record), "--utf8\n--subject\n제목\n--body\n본문\n--attach\n" + picture + "\n");

    EXPECT_EQ(mail::ComposeInMailProgram({"제목", "본문", env.Root() + "/gone.jpg"}), ComposeResult::Unreadable);
    EXPECT_EQ(mail::ComposeInMailProgram({"제목", "본문", env.Root()}), ComposeResult::Unreadable);
}

TEST(MailComposeTest, AMissingHandlerIsReported) {
    kivo::test::TempEnvironment env;
    const XdgEmailOverride use(env.Root() + "/no-xdg-email");
    EXPECT_EQ(mail::ComposeInMailProgram({"s", "b", ""}), ComposeResult::Missing);
}
