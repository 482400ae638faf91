/*
 * Lays out the picture, text file and movie that the mail tests use, puts shell scripts in the
 * place of sendmail and xdg-email, and then opens the mail page over them. The scripts write what
 * they are given to files under the environment's root, and the tests read those files back
 * through the fixture. The environment variables naming the scripts are held by ScopedEnv objects,
 * which have to outlive the page. Input reaches the page as Qt events, and the box texts come from
 * the recorded dialog calls.
 */
#include "MailPageFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QTest>

#include "NumberedMovie.h"
#include "tests/editor/AlbumTreeClick.h"
#include "RealInput.h"
#include "imaging/ErrorCodes.h"
#include "imaging/codecs/JpegCodec.h"
#include "imaging/codecs/PictureFile.h"
#include "platform/core/Controls.h"
#include "toolkit/InstallFolders.h"

using namespace platform;

namespace {

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

}  // namespace

// Whether the variable was set is kept apart from its value, since qgetenv gives an empty array
// both for an unset and for an empty one. Only the pointer to the name is stored, so the name must
// outlive the object; string literals do.
ScopedEnv::ScopedEnv(const char* name, const std::string& value)
    : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
    qputenv(name, QByteArray::fromStdString(value));
}

ScopedEnv::~ScopedEnv() {
    if (m_had)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}

MailPageFixture::MailPageFixture() : EditorPageFixture({"/Movie", "/Pictures", "/Cctv"}) {
    imaging::Pixels pixels = imaging::Pixels::Make(40, 30, 24);
    std::vector<std::uint8_t> jpeg;
    EXPECT_EQ(imaging::codecs::EncodeJpeg(pixels, 80, jpeg), imaging::kSuccess);
    EXPECT_EQ(imaging::codecs::ReplaceFile(PicturePath(), jpeg), imaging::kSuccess);
    m_env.WriteFile(TextPath(), "not a picture\n");
    EXPECT_TRUE(media::test::MakeNumberedMovie(MoviePath(), {media::test::Kind::Mpeg1Ps, 160, 120, 25, 10, 5, 0, 0, 1}));

    // Starts with a sendmail that succeeds; a test that needs a failure calls UseSendmail again
    // with another status.
    UseSendmail(0);
    const std::string xdgEmail = m_env.Root() + "/xdg-email";
    // The record is written under another name and then renamed, so a test that polls for
    // "compose" finds either nothing or the finished record, never half of it.
    m_env.WriteFile(xdgEmail, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + m_env.Root() + "/compose.new'\nmv '" +
                                  m_env.Root() + "/compose.new' '" + m_env.Root() + "/compose'\n");
    ::chmod(xdgEmail.c_str(), 0700);
    m_xdgEmail = std::make_unique<ScopedEnv>("KIVO_XDG_EMAIL", xdgEmail);

    m_page = std::make_unique<CMailPage>(nullptr, nullptr);
    EXPECT_TRUE(m_page->Create(m_main.get()));
    m_page->ShowWindow(SW_SHOW);
}

MailPageFixture::~MailPageFixture() {
    m_page.reset();  // before the sendmail and xdg-email settings go
}

// The new script replaces the old one at the same path. Arguments are stored one to a line, so
// "-t" and "-oi" read back as "-t\n-oi\n".
void MailPageFixture::UseSendmail(int status) {
    const std::string program = m_env.Root() + "/sendmail";
    m_env.WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + m_env.Root() + "/args'\ncat > '" + m_env.Root() +
                                 "/message'\nexit " + std::to_string(status) + "\n");
    ::chmod(program.c_str(), 0700);
    // Dropped first, because the old object's destructor would otherwise run after the new one has
    // set the variable and restore the earlier value over it.
    m_sendmail.reset();
    m_sendmail = std::make_unique<ScopedEnv>("KIVO_SENDMAIL", program);
}

std::string MailPageFixture::SentMessage() const {
    return kivo::test::TempEnvironment::ReadFile(m_env.Root() + "/message");
}

bool MailPageFixture::SendmailRan() const { return Exists(m_env.Root() + "/args"); }

// Gives an empty string while there is no record, so tests can wait for it to become non-empty.
std::string MailPageFixture::ComposeRecord() const {
    const std::string record = m_env.Root() + "/compose";
    return Exists(record) ? kivo::test::TempEnvironment::ReadFile(record) : std::string();
}

std::string MailPageFixture::PictureBytes() const { return kivo::test::TempEnvironment::ReadFile(PicturePath()); }

void MailPageFixture::Click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    kivo::test::Click(widget, widget->rect().center());
}

void MailPageFixture::ClickButton(int id) {
    Window* button = m_page->GetDlgItem(id);
    ASSERT_NE(button, nullptr);
    Click(button->Widget());
}

void MailPageFixture::ClickTreeItem(const std::string& itemPath) {
    kivo::test::ClickAlbumTreeItem(m_page->AlbumTree(), itemPath);
}

// Clicks the edit first, as a user would, and adds to the text already there. The text is walked
// by UTF-16 units, which suits Hangul syllables, as each is a single unit.
void MailPageFixture::Type(Window& edit, const QString& text) {
    QWidget* widget = edit.Widget();
    ASSERT_NE(widget, nullptr);
    Click(widget);
    for (const QChar c : text) {
        if (c == u'\n') {
            QTest::keyClick(widget, Qt::Key_Return);
        } else if (c.unicode() < 0x80) {
            QTest::keyClicks(widget, QString(c));
        } else {
            // Korean comes from the input method, one finished syllable at a time.
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(widget, &commit);
        }
    }
}

std::vector<std::string> MailPageFixture::Boxes() const {
    std::vector<std::string> texts;
    for (const DialogCall& call : m_dialogs->Calls()) {
        if (call.kind == DialogKind::MessageBox) texts.push_back(call.text);
    }
    return texts;
}
