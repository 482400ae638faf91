// The page's direct send through a real sendmail program (msmtp) to a real
// mail server (Python's aiosmtpd) on a loopback port: what arrives is what
// the user typed and chose; a server that is not there fails the send and
// keeps what was typed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <filesystem>
#include <memory>

#include "MailPageFixture.h"
#include "MailReader.h"
#include "WaitUntil.h"
#include "editor/videomail/MailPageTemplate.h"
#include "editor/videomail/MailPrompts.h"

using namespace platform;

namespace {

constexpr const char* kMsmtp = "/usr/bin/msmtp";
constexpr const char* kPython = "/usr/bin/python3";  // the system's, which has aiosmtpd

// A loopback port nobody listens on at the moment.
int FreePort() {
    // A port number of 0 lets the kernel pick a free port at bind, and getsockname then reads back
    // which one it chose. The socket is closed before the return so that the mail server can bind
    // the same port.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    ::close(s);
    // The kernel gives the port in network byte order. A result of 0 stands for failure, and SetUp
    // stops on it.
    return ok ? ntohs(address.sin_port) : 0;
}

// Tells whether a TCP connection to the loopback port succeeds. It is closed at once with nothing
// sent, so StartServer can poll with it and no message reaches the mailbox.
bool Accepts(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return ok;
}

class LoopbackMailTest : public MailPageFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(::access(kMsmtp, X_OK), 0) << "msmtp is not installed (tools/install-deps.sh)";
        m_port = FreePort();
        ASSERT_NE(m_port, 0);
        // msmtp as the sendmail program, with a configuration of the test's own.
        const std::string config = Root() + "/msmtprc";
        // The port is the one StartServer later listens on, so it has to be known before either
        // program is set up. Login and TLS are off because the loopback server is started with
        // neither.
        m_env.WriteFile(config, "account default\nhost 127.0.0.1\nport " + std::to_string(m_port) +
                                    "\nfrom kivo@localhost\nauth off\ntls off\n");
        ::chmod(config.c_str(), 0600);
        const std::string program = Root() + "/msmtp-sendmail";
        // The script adds the test's configuration and passes on the page's own arguments, each
        // kept whole by the quoted "$@". With exec, msmtp takes the shell's place, so its exit
        // status is the one the page gets.
        m_env.WriteFile(program, std::string("#!/bin/sh\nexec ") + kMsmtp + " -C '" + config + "' \"$@\"\n");
        ::chmod(program.c_str(), 0700);
        // The old setting has to end before the new one is made. In a plain assignment the new
        // object would set the variable first, and the old object's destructor would then put back
        // its earlier value, undoing the change.
        m_sendmail.reset();
        m_sendmail = std::make_unique<ScopedEnv>("KIVO_SENDMAIL", program);
    }
    // The server runs until it is stopped, so it is killed here and waited for, and no process is
    // left when m_server is destroyed. A test that never started it skips both steps.
    void TearDown() override {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }
    void StartServer() {
        // The -n option keeps aiosmtpd from trying to switch to the user nobody. The Mailbox
        // handler takes the folder as its argument and stores each message there as a file in
        // Maildir form.
        m_server.start(kPython, {"-m", "aiosmtpd", "-n", "-l", QStringLiteral("127.0.0.1:%1").arg(m_port), "-c",
                                 "aiosmtpd.handlers.Mailbox", QString::fromStdString(Mailbox())});
        ASSERT_TRUE(m_server.waitForStarted()) << "cannot start the mail server";
        // A started process is not yet a listening one, since Python first has to load the module.
        // Sending before the port accepts would fail, so the port is polled for up to 20 seconds.
        ASSERT_TRUE(kivo::test::WaitUntil([&] { return Accepts(m_port); }, 20000))
            << "the mail server does not listen: " << m_server.readAllStandardError().toStdString();
    }
    std::string Mailbox() const { return Root() + "/mailbox"; }
    // The messages the server stored.
    std::vector<std::string> Received() const {
        std::vector<std::string> texts;
        std::error_code error;
        // A Maildir keeps delivered messages in "new". With the error code, a folder that does not
        // exist yet gives an empty list instead of an exception, so this can be polled. The order
        // of the entries is unspecified.
        for (const auto& entry : std::filesystem::directory_iterator(Mailbox() + "/new", error))
            texts.push_back(kivo::test::TempEnvironment::ReadFile(entry.path().string()));
        return texts;
    }

    int m_port = 0;
    QProcess m_server;
};

TEST_F(LoopbackMailTest, APictureAndAMovieArriveAtTheServerAsTyped) {
    StartServer();
    struct Case {
        const char* item;
        std::string path;
        const char* name;
    };
    const Case cases[] = {{"/Pictures/photo.JPG", PicturePath(), "photo.JPG"},
                          {"/Movie/clip.mpeg", MoviePath(), "clip.mpeg"}};
    // Both mails go through the same page and server, so the edits are typed afresh in each round.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ClickTreeItem(c.item);
        Type(m_page->RecipientEdit(), QStringLiteral("김철수 <kim@example.com>"));
        Type(m_page->SubjectEdit(), QStringLiteral("사진과 동영상"));
        Type(m_page->MessageEdit(), QStringLiteral("안녕\n잘 지내?"));
        // The answer is queued before the click because the box comes up while the click is still
        // being handled.
        m_dialogs->QueueMessageBoxAnswer(IDOK);
        ClickButton(editor::IDC_MAIL_SEND);
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back(), editor::kPromptSent) << c.name;
        // Waits for one message after the first round and two after the second, so a mail that is
        // lost is reported under its own name.
        ASSERT_TRUE(kivo::test::WaitUntil([&] { return Received().size() == i + 1; }, 20000)) << c.name;
    }
    for (const Case& c : cases) {
        bool found = false;
        for (const std::string& text : Received()) {
            const kivo::test::ReadMail mail = kivo::test::ReadMailText(text);
            // The messages come in no fixed order, so each is matched by its attachment's file
            // name. A match has exactly two sections, the typed text and then the file.
            if (mail.sections.size() != 2 || mail.sections[1].Parameter("Content-Disposition", "filename") != c.name) continue;
            found = true;
            EXPECT_EQ(mail.top.Header("To"), "김철수 <kim@example.com>");
            EXPECT_EQ(mail.top.Header("Subject"), "사진과 동영상");
            // The line break typed with Enter travels as CR LF, as mail text requires.
            EXPECT_EQ(mail.sections[0].Content(), "안녕\r\n잘 지내?");
            EXPECT_EQ(mail.sections[1].Content(), kivo::test::TempEnvironment::ReadFile(c.path));
        }
        EXPECT_TRUE(found) << c.name << " did not arrive";
    }
}

// StartServer is not called, so msmtp cannot deliver and ends with an error. Comparing the whole
// list of boxes also shows that the failure is reported once, not twice.
TEST_F(LoopbackMailTest, NoServerFailsTheSendAndKeepsWhatWasTyped) {
    ClickTreeItem("/Pictures/photo.JPG");
    Type(m_page->RecipientEdit(), QStringLiteral("kim@example.com"));
    Type(m_page->SubjectEdit(), QStringLiteral("제목"));
    Type(m_page->MessageEdit(), QStringLiteral("긴 편지"));
    m_dialogs->QueueMessageBoxAnswer(IDOK);
    ClickButton(editor::IDC_MAIL_SEND);
    EXPECT_EQ(Boxes(), std::vector<std::string>{editor::kPromptSendFailed});
    EXPECT_EQ(m_page->RecipientEdit().GetWindowText(), "kim@example.com");
    EXPECT_EQ(m_page->SubjectEdit().GetWindowText(), "제목");
    EXPECT_EQ(m_page->MessageEdit().GetWindowText(), "긴 편지");
}

}  // namespace
