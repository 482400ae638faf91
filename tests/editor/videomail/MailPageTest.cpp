// The video mail page as a user drives it: a file picked in the tree or with
// the file chooser and shown where it belongs, the edits typed into, the
// send and compose buttons pressed, and what the sendmail and xdg-email
// stand-ins were given.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTreeWidget>
#include <optional>

#include "MailPageFixture.h"
#include "MailReader.h"
#include "WaitUntil.h"
#include "editor/videomail/MailPageTemplate.h"
#include "editor/videomail/MailPrompts.h"
#include "imaging/view/LBitmapWindow.h"

using namespace platform;
using kivo::test::ReadMailText;

namespace {

// Lists the labels of the tree's top-level items in their order. A widget that is not a
// QTreeWidget gives an empty list, which then fails the comparison in the test.
std::vector<std::string> Roots(CMailPage& page) {
    std::vector<std::string> roots;
    auto* tree = qobject_cast<QTreeWidget*>(page.Tree().Widget());
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) roots.push_back(tree->topLevelItem(i)->text(0).toStdString());
    return roots;
}

}  // namespace

class MailPageTest : public MailPageFixture {};

TEST_F(MailPageTest, APictureFromTheTreeIsMailedWithWhatWasTyped) {
    ClickTreeItem("/Pictures/photo.JPG");
    EXPECT_EQ(m_page->AttachmentPath(), PicturePath());
    // The flag is 1 while the picture area is the one in use and 0 for the movie area.
    EXPECT_EQ(m_page->PictureFlag(), 1);
    EXPECT_TRUE(m_page->PictureView()->IsAllocated());
    EXPECT_EQ(m_page->PathLabel().GetWindowText(), PicturePath());

    Type(m_page->RecipientEdit(), QStringLiteral("김철수 <kim@example.com>"));
    Type(m_page->SubjectEdit(), QStringLiteral("사진 보냅니다"));
    Type(m_page->MessageEdit(), QStringLiteral("안녕\n잘 지내?"));  // Enter makes a new line
    EXPECT_EQ(m_page->MessageEdit().GetWindowText(), "안녕\n잘 지내?");
    m_dialogs->QueueMessageBoxAnswer(IDOK);
    ClickButton(editor::IDC_MAIL_SEND);

    EXPECT_EQ(Boxes(), std::vector<std::string>{editor::kPromptSent});
    // With -t sendmail takes the recipients from the message's own headers, so no address appears
    // among the arguments. With -oi a line holding a single dot does not end the message.
    EXPECT_EQ(kivo::test::TempEnvironment::ReadFile(m_env.Root() + "/args"), "-t\n-oi\n");
    const kivo::test::ReadMail mail = ReadMailText(SentMessage());
    EXPECT_EQ(mail.top.Header("To"), "김철수 <kim@example.com>");
    EXPECT_EQ(mail.top.Header("Subject"), "사진 보냅니다");
    ASSERT_EQ(mail.sections.size(), 2u);
    // The edit holds a bare line feed, checked above, while the mail carries CR LF.
    EXPECT_EQ(mail.sections[0].Content(), "안녕\r\n잘 지내?");
    EXPECT_EQ(mail.sections[1].Parameter("Content-Disposition", "filename"), "photo.JPG");
    // The attachment is compared after decoding, with the file as it is on disk.
    EXPECT_EQ(mail.sections[1].Content(), PictureBytes());

    // Sent: the edits are emptied and the preview hidden; the file stays chosen.
    EXPECT_EQ(m_page->RecipientEdit().GetWindowText(), "");
    EXPECT_EQ(m_page->SubjectEdit().GetWindowText(), "");
    EXPECT_EQ(m_page->MessageEdit().GetWindowText(), "");
    EXPECT_FALSE(m_page->PictureArea().IsWindowVisible());
    EXPECT_FALSE(m_page->MovieArea().IsWindowVisible());
    EXPECT_EQ(m_page->AttachmentPath(), PicturePath());
}

// The movie takes the same way as a picture but is announced with a video type. Subject and
// message stay empty here, and the mail still has its text section beside the attachment.
TEST_F(MailPageTest, AMovieChosenInTheTreeGoesWithItsBytes) {
    ClickTreeItem("/Movie/clip.mpeg");
    EXPECT_EQ(m_page->PictureFlag(), 0);
    Type(m_page->RecipientEdit(), QStringLiteral("kim@example.com"));
    m_dialogs->QueueMessageBoxAnswer(IDOK);
    ClickButton(editor::IDC_MAIL_SEND);
    const kivo::test::ReadMail mail = ReadMailText(SentMessage());
    ASSERT_EQ(mail.sections.size(), 2u);
    EXPECT_EQ(mail.sections[1].Parameter("Content-Disposition", "filename"), "clip.mpeg");
    // A match at position 0 means that the header begins with the type; parameters may follow it.
    EXPECT_EQ(mail.sections[1].RawHeader("Content-Type").rfind("video/mpeg", 0), 0u);
    EXPECT_EQ(mail.sections[1].Content(), kivo::test::TempEnvironment::ReadFile(MoviePath()));
}

TEST_F(MailPageTest, AFailedSendSaysWhyAndKeepsWhatWasTyped) {
    struct Case {
        int status;  // of the sendmail stand-in; -1: there is none
        const char* prompt;
    };
    // Statuses 1 and 75 share one prompt, 78 has its own, and a program that cannot be found has a
    // third. The page thus tells the cases apart by the exit status and by whether the program
    // could be started.
    const Case cases[] = {
        {1, editor::kPromptSendFailed},
        {75, editor::kPromptSendFailed},
        {78, editor::kPromptMailUnusable},
        {-1, editor::kPromptMailMissing},
    };
    // The file is chosen and the text typed only once, before the loop. Each failure has to leave
    // them in place for the next round, so the checks at the end of a round also cover the rounds
    // before it.
    ClickTreeItem("/Pictures/photo.JPG");
    Type(m_page->RecipientEdit(), QStringLiteral("kim@example.com"));
    Type(m_page->SubjectEdit(), QStringLiteral("제목"));
    Type(m_page->MessageEdit(), QStringLiteral("긴 편지"));
    for (const Case& c : cases) {
        std::optional<ScopedEnv> missing;
        if (c.status >= 0)
            UseSendmail(c.status);
        else
            missing.emplace("KIVO_SENDMAIL", Root() + "/no-sendmail");
        m_dialogs->QueueMessageBoxAnswer(IDOK);
        // Boxes from earlier rounds stay in the list, so exactly one more is expected after the
        // click.
        const std::size_t before = Boxes().size();
        ClickButton(editor::IDC_MAIL_SEND);
        ASSERT_EQ(Boxes().size(), before + 1) << c.status;
        EXPECT_EQ(Boxes().back(), c.prompt) << c.status;
        EXPECT_EQ(m_page->RecipientEdit().GetWindowText(), "kim@example.com");
        EXPECT_EQ(m_page->SubjectEdit().GetWindowText(), "제목");
        EXPECT_EQ(m_page->MessageEdit().GetWindowText(), "긴 편지");
        EXPECT_TRUE(m_page->PictureArea().IsWindowVisible());
    }
}

TEST_F(MailPageTest, AnEmptyRecipientDoesNothingAtAll) {
    Type(m_page->SubjectEdit(), QStringLiteral("제목"));
    ClickButton(editor::IDC_MAIL_SEND);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(SendmailRan());
    EXPECT_EQ(m_page->SubjectEdit().GetWindowText(), "제목");
}

TEST_F(MailPageTest, WithoutAChosenFileTheMailGoesWithoutAttachment) {
    Type(m_page->RecipientEdit(), QStringLiteral("kim@example.com"));
    Type(m_page->MessageEdit(), QStringLiteral("hello"));
    m_dialogs->QueueMessageBoxAnswer(IDOK);
    ClickButton(editor::IDC_MAIL_SEND);
    EXPECT_EQ(Boxes(), std::vector<std::string>{editor::kPromptSent});
    const kivo::test::ReadMail mail = ReadMailText(SentMessage());
    // Without an attachment the message is not multipart: its single section is the text, and the
    // text type stands in the top header itself.
    ASSERT_EQ(mail.sections.size(), 1u);
    EXPECT_EQ(mail.top.RawHeader("Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(mail.sections[0].Content(), "hello");
}

TEST_F(MailPageTest, WhatCannotBeSentIsReportedBeforeSendmailRuns) {
    struct Case {
        const char* treeItem;  // nullptr: no file chosen
        const char* recipient;
        const char* prompt;
    };
    // The rows cover a chosen path that is a folder, text running on after an address, a name
    // without a domain, and a separator with no address at all.
    const Case cases[] = {
        {"/Pictures", "kim@example.com", editor::kPromptUnreadableAttachment},  // a folder item
        {nullptr, "kim@example.com> Bcc: evil@example.com", editor::kPromptBadRecipient},
        {nullptr, "kim", editor::kPromptBadRecipient},
        {nullptr, ";", editor::kPromptBadRecipient},
    };
    for (const Case& c : cases) {
        if (c.treeItem) ClickTreeItem(c.treeItem);
        // A refused send keeps the recipient, and Type adds to what is there, so the edit is
        // emptied before each row.
        m_page->RecipientEdit().SetWindowText("");
        Type(m_page->RecipientEdit(), QString::fromUtf8(c.recipient));
        m_dialogs->QueueMessageBoxAnswer(IDOK);
        const std::size_t before = Boxes().size();
        ClickButton(editor::IDC_MAIL_SEND);
        ASSERT_EQ(Boxes().size(), before + 1) << c.recipient;
        EXPECT_EQ(Boxes().back(), c.prompt) << c.recipient;
        // The "args" file is not removed between rows, so a run in one row would also show in the
        // rows after it.
        EXPECT_FALSE(SendmailRan()) << c.recipient;
        EXPECT_EQ(m_page->RecipientEdit().GetWindowText(), c.recipient);
    }
}

TEST_F(MailPageTest, ChosenFilesShowWhereTheyBelong) {
    struct Case {
        std::string path;
        int pictureFlag;
        bool pictureShown;  // the picture view holds a picture
    };
    // The order matters, as each file replaces the one before it on the same page. The text file
    // comes after the picture and so shows that the old picture is dropped: the picture area stays
    // visible, but its view holds nothing.
    const Case cases[] = {
        {MoviePath(), 0, false},
        {PicturePath(), 1, true},
        {TextPath(), 1, false},
    };
    for (const Case& c : cases) {
        // The chooser takes its answer from the queue during the click, so the answer has to be
        // there first.
        m_dialogs->QueueFileAnswer(c.path);
        ClickButton(editor::IDC_MAIL_CHOOSE);
        EXPECT_EQ(m_page->AttachmentPath(), c.path);
        EXPECT_EQ(m_page->PictureFlag(), c.pictureFlag) << c.path;
        EXPECT_EQ(m_page->PictureArea().IsWindowVisible(), c.pictureFlag == 1) << c.path;
        EXPECT_EQ(m_page->MovieArea().IsWindowVisible(), c.pictureFlag == 0) << c.path;
        EXPECT_EQ(m_page->PictureView()->IsAllocated(), c.pictureShown) << c.path;
        EXPECT_EQ(m_page->PathLabel().GetWindowText(), c.path);
    }
    // The movie came first in the loop, and its window handle is still there after the two files
    // that followed.
    EXPECT_NE(m_page->Movie().GetWindow(), HWND{0});
    // The first recorded call is the chooser opened for the movie row, before any file had been
    // chosen.
    const DialogCall chooser = m_dialogs->Calls().front();
    EXPECT_TRUE(chooser.request.open);
    EXPECT_EQ(chooser.request.title, "Get Picture File");
    EXPECT_EQ(chooser.request.initialDir, Root() + "/Movie");
    // Filter indexes count from 1, so this is the "All(*.*)" entry. The filter string pairs each
    // label with its patterns, separated by bars, and ends with two bars.
    EXPECT_EQ(chooser.request.filterIndex, 1);
    EXPECT_EQ(chooser.request.flags, OFN_PATHMUSTEXIST);
    EXPECT_EQ(chooser.request.filter,
              "All(*.*)|*.*|Microsoft AVI|*.avi|MPEG-1 File|*.mpg;*.m1v|Bitmap File|*.bmp|JPEG File|*.jpg||");

    // Cancelling the chooser changes nothing.
    m_dialogs->QueueFileAnswer(FileDialogResult{});
    ClickButton(editor::IDC_MAIL_CHOOSE);
    EXPECT_EQ(m_page->AttachmentPath(), TextPath());
}

TEST_F(MailPageTest, AMovieThatCannotBeOpenedLeavesThePreviewAsItWas) {
    // The page built its tree before this file existed, so the folders have to be reread before
    // the item can be clicked. The file has the first letters of an AVI but none of its contents.
    m_env.WriteFile(Root() + "/Movie/broken.avi", "RIFF and nothing else");
    m_page->RereadFolders();
    // The picture is shown first so that there is a preview to keep. After the failed movie the
    // flag, the visible area and the path label still have to be the picture's.
    ClickTreeItem("/Pictures/photo.JPG");
    ClickTreeItem("/Movie/broken.avi");
    EXPECT_EQ(m_page->PictureFlag(), 1);
    EXPECT_TRUE(m_page->PictureArea().IsWindowVisible());
    EXPECT_EQ(m_page->PathLabel().GetWindowText(), PicturePath());
}

TEST_F(MailPageTest, ComposeHandsSubjectMessageAndAnyAttachmentToTheMailProgram) {
    Type(m_page->SubjectEdit(), QStringLiteral("제목"));
    Type(m_page->MessageEdit(), QStringLiteral("본문"));
    ClickButton(editor::IDC_MAIL_COMPOSE);
    // The record may appear only after the click has returned, so it is waited for. No recipient
    // is typed, and none is expected among the arguments.
    ASSERT_TRUE(kivo::test::WaitUntil([&] { return !ComposeRecord().empty(); }, 20000));
    EXPECT_EQ(ComposeRecord(), "--utf8\n--subject\n제목\n--body\n본문\n");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(m_page->SubjectEdit().GetWindowText(), "제목");

    ::unlink((m_env.Root() + "/compose").c_str());
    // The first record has been deleted by now. Otherwise the wait below would end at once on the
    // old one and the comparison would see no attachment.
    ClickTreeItem("/Movie/clip.mpeg");
    ClickButton(editor::IDC_MAIL_COMPOSE);
    ASSERT_TRUE(kivo::test::WaitUntil([&] { return !ComposeRecord().empty(); }, 20000));
    EXPECT_EQ(ComposeRecord(), "--utf8\n--subject\n제목\n--body\n본문\n--attach\n" + MoviePath() + "\n");

    const ScopedEnv none("KIVO_XDG_EMAIL", Root() + "/no-xdg-email");
    m_dialogs->QueueMessageBoxAnswer(IDOK);
    ClickButton(editor::IDC_MAIL_COMPOSE);
    EXPECT_EQ(Boxes(), std::vector<std::string>{editor::kPromptComposeMissing});
}

TEST_F(MailPageTest, TheTreeHasItsRootsAndIsRebuiltWhenFoldersChange) {
    // The third root reads "CCTV" until the folder has a picture and the tree is reread; after
    // that it reads "Cctv". The changed label is what shows that the tree was rebuilt.
    EXPECT_EQ(Roots(*m_page), (std::vector<std::string>{"Movie", "Pictures", "CCTV"}));
    m_env.WriteFile(Root() + "/Cctv/cctv000.jpg", kivo::test::TempEnvironment::ReadFile(PicturePath()));
    m_page->RereadFolders();  // what the main window does on WM_FOLDERS_CHANGED
    EXPECT_EQ(Roots(*m_page), (std::vector<std::string>{"Movie", "Pictures", "Cctv"}));
    // The item exists only in the rebuilt tree, so choosing it shows that the new items work as
    // well as being listed.
    ClickTreeItem("/Cctv/cctv000.jpg");
    EXPECT_EQ(m_page->AttachmentPath(), Root() + "/Cctv/cctv000.jpg");
}

TEST_F(MailPageTest, EditsAndControlsAreWhereAndHowTheyShouldBe) {
    struct Case {
        int id;
        RECT place;
    };
    // The picture and movie areas have the same place, 320 by 240 pixels, because only one of them
    // is shown at a time.
    const Case cases[] = {
        {editor::IDC_MAIL_TREE, RECT{18, 34, 327, 467}},      {editor::IDC_MAIL_PICTURE_AREA, RECT{351, 44, 671, 284}},
        {editor::IDC_MAIL_MOVIE_AREA, RECT{351, 44, 671, 284}}, {editor::IDC_MAIL_PATH, RECT{339, 10, 683, 32}},
        {editor::IDC_MAIL_RECIPIENT, RECT{419, 289, 670, 305}}, {editor::IDC_MAIL_SUBJECT, RECT{419, 314, 670, 330}},
        {editor::IDC_MAIL_MESSAGE, RECT{352, 336, 670, 475}},
    };
    for (const Case& c : cases) {
        const QRect at = m_page->GetDlgItem(c.id)->Widget()->geometry();
        // The right and bottom edges of a RECT lie just outside the control, so they are x plus
        // width and y plus height. The tree, 309 by 433 at (18, 34), gives 327 and 467. QRect's
        // own right() would give 326.
        EXPECT_EQ((RECT{at.x(), at.y(), at.x() + at.width(), at.y() + at.height()}), c.place) << c.id;
    }
    struct Colour {
        Window* edit;
        QColor background;
    };
    const Colour colours[] = {
        {&m_page->RecipientEdit(), QColor(0xCC, 0xCC, 0xCC)},
        {&m_page->SubjectEdit(), QColor(0xCC, 0xCC, 0xCC)},
        {&m_page->MessageEdit(), QColor(0x33, 0x33, 0x33)},
    };
    for (const Colour& c : colours) {
        const QImage shot = c.edit->Widget()->grab().toImage();
        // The edits are empty, so a pixel in the middle and three rows from the bottom shows plain
        // background, away from the border. In an image of 251 by 16, the size of the recipient
        // edit, that is pixel (125, 13).
        EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() - 3), c.background);
    }
}
