// KivoEdit's video mail page as a user meets it: installed, on a screen of
// its own under openbox, operated with the real pointer and keyboard. A
// photo is picked in the folder tree with the keyboard, a recipient, a
// subject and two lines are typed, and the send button is pressed; the
// sendmail and xdg-email the program is pointed at are the test's own and
// store what they were given. No mail leaves the machine.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "EditorSession.h"
#include "MailReader.h"
#include "Poll.h"
#include "ScreenPixels.h"

namespace {

using namespace kivo::usertest;

// The video mail page, in page coordinates.
constexpr QRect kTree{18, 34, 309, 433};
constexpr QRect kPreview{351, 44, 320, 240};
constexpr QRect kRecipient{419, 289, 251, 16};
constexpr QRect kSubject{419, 314, 251, 16};
constexpr QRect kMessage{352, 336, 318, 139};
constexpr QRect kSend{605, 478, 80, 24};
constexpr QRect kCompose{17, 478, 80, 24};
constexpr QRgb kPhotoColour = qRgb(200, 60, 40);
constexpr QRgb kEditGrey = qRgb(0xCC, 0xCC, 0xCC);

std::string ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Writes an executable script.
void WriteScript(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    ::chmod(QFile::encodeName(path).constData(), 0700);
}

// Sets an environment variable of this process (the programs started
// inherit it) for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value.toUtf8());
    }
    ~ScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

class VideoMailUser : public ::testing::Test {
protected:
    VideoMailUser()
        : sendmail("KIVO_SENDMAIL", dir.filePath("sendmail")), xdgEmail("KIVO_XDG_EMAIL", dir.filePath("xdg-email")) {
        WriteScript(dir.filePath("sendmail"), QString("#!/bin/sh\ncat > '%1.new'\nmv '%1.new' '%1'\n").arg(dir.filePath("message")));
        WriteScript(dir.filePath("xdg-email"),
                    QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.new'\nmv '%1.new' '%1'\n").arg(dir.filePath("compose")));
    }
    void TearDown() override { session.Desktop().Snapshot("videomail-end"); }

    QPoint Middle(const QRect& r) const { return session.PageAt(r.center().x(), r.center().y()); }
    // The program's boxes on the screen: its windows other than the main window
    // (a box carries the main window's caption, so its size tells them apart).
    int BoxesShown() const {
        int boxes = 0;
        for (const ScreenWindow& w : session.Desktop().Windows(session.Program().Pid()))
            if (w.viewable && !w.overrideRedirect && w.rect.size() != EditorSession::kWindowSize) ++boxes;
        return boxes;
    }

    QTemporaryDir dir;
    ScopedEnv sendmail, xdgEmail;
    EditorSession session;
};

}  // namespace

TEST_F(VideoMailUser, APhotoPickedInTheTreeIsMailedWithWhatWasTypedAndHandedToTheMailProgram) {
    ASSERT_TRUE(session.Prepare());
    const QString photo = session.Install().Path("Pictures/photo.jpg");
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(kPhotoColour);
    ASSERT_TRUE(picture.save(photo, "JPEG", 95));
    ASSERT_TRUE(session.Launch());

    session.Click(EditorButton::Mail);
    ASSERT_TRUE(Eventually([&] {
        return Near(MeanColour(session.GrabPage(kRecipient.adjusted(200, 4, -4, -4))), kEditGrey, 8);
    })) << "the video mail page did not show";
    session.Desktop().Snapshot("videomail-page");

    // The tree's first root is "Movie"; then "Pictures", opened, and its photo.
    session.Input().Click(session.PageAt(kTree.x() + 40, kTree.y() + 9));
    for (const char* key : {"Down", "Right", "Down"}) session.Input().Key(key);
    ASSERT_TRUE(Eventually([&] {
        return Near(MeanColour(session.GrabPage(kPreview.adjusted(80, 60, -80, -60))), kPhotoColour, 24);
    })) << "the photo did not show in the preview";

    session.Input().Click(Middle(kRecipient));
    session.Input().Type("kim@example.com");
    session.Input().Click(Middle(kSubject));
    session.Input().Type("Holiday photo");
    session.Input().Click(Middle(kMessage));
    session.Input().Type("Hello");
    session.Input().Key("Return");
    session.Input().Type("from Kivo");
    session.Desktop().Snapshot("videomail-typed");
    session.Input().Click(Middle(kSend));

    const QString message = dir.filePath("message");
    ASSERT_TRUE(Eventually([&] { return QFile::exists(message); })) << "sendmail was not run";
    // "메일 전송 완료" in a box of its own; Enter closes it.
    ASSERT_TRUE(Eventually([&] { return BoxesShown() == 1; })) << "no box after sending";
    session.Desktop().Snapshot("videomail-sent");
    session.Input().Key("Return");
    EXPECT_TRUE(Eventually([&] { return BoxesShown() == 0; })) << "the box stayed open";

    const kivo::test::ReadMail mail = kivo::test::ReadMailText(ReadAll(message));
    EXPECT_EQ(mail.top.Header("To"), "kim@example.com");
    EXPECT_EQ(mail.top.Header("Subject"), "Holiday photo");
    ASSERT_EQ(mail.sections.size(), 2u);
    EXPECT_EQ(mail.sections[0].Content(), "Hello\r\nfrom Kivo");
    EXPECT_EQ(mail.sections[1].Parameter("Content-Disposition", "filename"), "photo.jpg");
    EXPECT_EQ(mail.sections[1].Content(), ReadAll(photo));

    // The send emptied the edits; the photo stays chosen for the mail program.
    session.Input().Click(Middle(kSubject));
    session.Input().Type("Again");
    session.Input().Click(Middle(kCompose));
    const QString compose = dir.filePath("compose");
    ASSERT_TRUE(Eventually([&] { return QFile::exists(compose); })) << "xdg-email was not run";
    EXPECT_EQ(ReadAll(compose), "--utf8\n--subject\nAgain\n--attach\n" + photo.toStdString() + "\n");
}
