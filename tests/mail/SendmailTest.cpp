// The direct send through sendmail programs made by the test: each stores
// its arguments and what it read, and ends with a chosen status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <string>

#include "TempEnvironment.h"
#include "mail/Sendmail.h"

using mail::SendResult;

namespace {

class SendmailTest : public ::testing::Test {
protected:
    // A sendmail that stores "$@" and its input in the temporary folder, then runs tail.
    std::string FakeSendmail(const std::string& tail) const {
        const std::string path = m_env.Root() + "/sendmail";
        m_env.WriteFile(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + m_env.Root() + "/args'\n" + tail + "\n");
        ::chmod(path.c_str(), 0700);
        return path;
    }
    std::string Stored(const char* name) const { return kivo::test::TempEnvironment::ReadFile(m_env.Root() + "/" + name); }

    kivo::test::TempEnvironment m_env;
};

}  // namespace

TEST_F(SendmailTest, TheMessageGoesToStandardInputWithDashTAndDashOi) {
    const std::string program = FakeSendmail("cat > '" + m_env.Root() + "/message'\nexit 0");
    const std::string message = "To: kim@example.com\nSubject: x\n\nbody\n.\nmore\n";
    EXPECT_EQ(mail::Sendmail(program, message), SendResult::Sent);
    EXPECT_EQ(Stored("args"), "-t\n-oi\n");
    EXPECT_EQ(Stored("message"), message);
}

TEST_F(SendmailTest, ExitStatusesGiveTheirResult) {
    struct Case {
        const char* tail;
        SendResult result;
    };
    const Case cases[] = {
        {"cat > /dev/null; exit 0", SendResult::Sent},
        {"cat > /dev/null; exit 1", SendResult::Failed},
        {"cat > /dev/null; exit 75", SendResult::Failed},       // temporary failure
        {"cat > /dev/null; exit 78", SendResult::Unusable},     // not configured
        {"cat > /dev/null; kill -9 $$", SendResult::Failed},    // killed
        {"exec /nonexistent/program", SendResult::Unusable},  // the wrapper cannot run its program
    };
    for (const Case& c : cases) {
        const std::string program = FakeSendmail(c.tail);
        EXPECT_EQ(mail::Sendmail(program, "Subject: x\n\nbody\n"), c.result) << c.tail;
    }
}

TEST_F(SendmailTest, ASendmailThatEndsWithoutReadingHasNotSent) {
    // More than a pipe holds: the write fails once it has gone, and this process lives on.
    const std::string program = FakeSendmail("exit 0");
    EXPECT_EQ(mail::Sendmail(program, std::string(4 << 20, 'x')), SendResult::Failed);
}

TEST_F(SendmailTest, MissingOrNotExecutableProgramsAreToldApart) {
    EXPECT_EQ(mail::Sendmail(m_env.Root() + "/none", "x"), SendResult::Missing);
    EXPECT_EQ(mail::CheckSendmail(""), SendResult::Missing);
    const std::string plain = m_env.Root() + "/plain";
    m_env.WriteFile(plain, "#!/bin/sh\nexit 0\n");
    ::chmod(plain.c_str(), 0600);
    EXPECT_EQ(mail::Sendmail(plain, "x"), SendResult::Unusable);
    EXPECT_EQ(mail::Sendmail(m_env.Root(), "x"), SendResult::Unusable);  // a folder
}

TEST_F(SendmailTest, TheProgramComesFromTheEnvironmentOrTheStandardPlace) {
    const QByteArray old = qgetenv("KIVO_SENDMAIL");
    const bool had = qEnvironmentVariableIsSet("KIVO_SENDMAIL");
    qunsetenv("KIVO_SENDMAIL");
    EXPECT_EQ(mail::SendmailProgram(), "/usr/sbin/sendmail");
    qputenv("KIVO_SENDMAIL", "/opt/mail/sendmail");
    EXPECT_EQ(mail::SendmailProgram(), "/opt/mail/sendmail");
    if (had)
        qputenv("KIVO_SENDMAIL", old);
    else
        qunsetenv("KIVO_SENDMAIL");
}
