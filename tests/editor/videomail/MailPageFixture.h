#pragma once
// The video mail page on a stand-in main window, over a temporary install
// root with a picture, a text file and a movie, with scripted boxes and file
// dialogs, a sendmail program and an xdg-email of the test's own (each
// stores what it was given). Input goes through Qt's event dispatch: typing
// into the edits, clicks on the skin buttons and the tree's items.
#include <gtest/gtest.h>

#include <QByteArray>
#include <memory>
#include <string>

#include "editor/videomail/CMailPage.h"
#include "tests/editor/EditorPageFixture.h"

class QWidget;

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

class MailPageFixture : public kivo::test::EditorPageFixture<kivo::test::EditorMainWindow, CMailPage> {
protected:
    MailPageFixture();
    ~MailPageFixture() override;

    // The sendmail stand-in stores its arguments ("args") and input
    // ("message"), then ends with status.
    void UseSendmail(int status);
    std::string SentMessage() const;
    bool SendmailRan() const;
    // The xdg-email stand-in stores its arguments ("compose").
    std::string ComposeRecord() const;

    void Click(QWidget* widget);
    void ClickButton(int id);
    void ClickTreeItem(const std::string& itemPath);
    void Type(platform::Window& edit, const QString& text);
    // Message box texts shown so far.
    std::vector<std::string> Boxes() const;

    std::string Root() const { return m_root; }
    std::string PicturePath() const { return m_root + "/Pictures/photo.JPG"; }
    std::string MoviePath() const { return m_root + "/Movie/clip.mpeg"; }
    std::string TextPath() const { return m_root + "/Pictures/readme.txt"; }
    std::string PictureBytes() const;

    std::unique_ptr<ScopedEnv> m_sendmail, m_xdgEmail;
};
