// KivoEdit's main window driven by real mouse and key events: the pages and
// their buttons, the page titles, the home-page link's edges, dragging,
// Escape and F1, and the messages handed on to the pages.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "editor/app/CEditorDlg.h"
#include "editor/movieviewer/CMovieViewerDlg.h"
#include "editor/pagehost/PathMessage.h"
#include "editor/videomail/CMailPage.h"
#include "platform/core/SystemMetrics.h"
#include "editor/pictureeditor/CPictureEditorDlg.h"
#include "imaging/LBitmap.h"
#include "platform/resources/ResourceModule.h"
#include "platform/shell/RecordingShell.h"
#include "platform/shell/Shell.h"
#include "resources/skins/KvRes2Ids.h"
#include "tests/support/TempEnvironment.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoMessages.h"
#include "viewer/common/EditorNotice.h"

namespace editor {
namespace {

using namespace platform;
namespace ids = kivo::skin::kvres2;

std::string BinDir() {
    const char* bin = std::getenv("KIVO_BIN_DIR");
    return bin ? bin : "";
}

QPoint Centre(const Window& window) {
    const RECT r = window.GetClientRect();
    return QPoint(r.Width() / 2, r.Height() / 2);
}

// A click as the user makes it: move, press, release at one place.
void ClickAt(QWidget* widget, QPoint at) {
    QTest::mouseMove(widget, at);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

class EditorDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = m_env.Root() + "/Kivo";
        ResetInstallRootCacheForTesting();
        ASSERT_TRUE(RecordInstallRoot(m_root));
        m_skin = LoadLibrary(BinDir() + "/KvRes2.kvpack");
        m_own = LoadLibrary(BinDir() + "/KivoEdit.kvpack");
        ASSERT_TRUE(m_skin) << "KvRes2.kvpack is missing in " << BinDir();
        auto shell = std::make_unique<RecordingShell>();
        m_shell = shell.get();
        m_previousShell = SetShellProvider(std::move(shell));
        m_editor = std::make_unique<CEditorDlg>(m_skin.get(), m_own.get(), EditorSettings{"/tmp/kivo-home.htm"});
        ASSERT_TRUE(m_editor->Create());
        m_editor->ShowWindow(SW_SHOW);
        if (WaitsForFirstPaint()) WaitForHiddenPages();
    }
    // As the user meets it: on the screen, the hidden pages made after its first paint.
    virtual bool WaitsForFirstPaint() const { return true; }
    void WaitForHiddenPages() {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Body()));
        const auto allMade = [this] {
            for (const int page : {131, 137, 138, 139, 140})
                if (!m_editor->FindPage(page)) return false;
            return true;
        };
        for (int i = 0; i < 250 && !allMade(); ++i) QTest::qWait(20);
    }
    void TearDown() override {
        m_editor.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetShellProvider(std::move(m_previousShell));
        FreeLibrary(m_own);
        FreeLibrary(m_skin);
        ResetInstallRootCacheForTesting();
    }

    QWidget* Body() const { return m_editor->Widget(); }
    void ClickButton(int id) {
        CSkinButton* button = m_editor->Button(id);
        ASSERT_TRUE(button && button->Widget());
        ClickAt(button->Widget(), Centre(*button));
    }

    kivo::test::TempEnvironment m_env;
    std::string m_root;
    ResourceModule m_skin, m_own;
    RecordingShell* m_shell = nullptr;
    std::unique_ptr<ShellProvider> m_previousShell;
    std::unique_ptr<CEditorDlg> m_editor;
};

struct PageCase {
    int button;
    int index;
    int pageId;
    int normal, selected, title;
};
constexpr PageCase kPages[] = {
    {IDC_PAGE_PICTURES, 3, 138, ids::IDB_PAGE_PICTURES_NORMAL, ids::IDB_PAGE_PICTURES_SELECTED, ids::IDB_TITLE_PICTURES},
    {IDC_PAGE_EDIT, 0, 131, ids::IDB_PAGE_EDIT_NORMAL, ids::IDB_PAGE_EDIT_SELECTED, ids::IDB_TITLE_EDIT},
    {IDC_PAGE_MOVIES, 4, 140, ids::IDB_PAGE_MOVIES_NORMAL, ids::IDB_PAGE_MOVIES_SELECTED, ids::IDB_TITLE_MOVIES},
    {IDC_PAGE_MAIL, 1, 139, ids::IDB_PAGE_MAIL_NORMAL, ids::IDB_PAGE_MAIL_SELECTED, ids::IDB_TITLE_MAIL},
    {IDC_PAGE_SHARE, 2, 137, ids::IDB_PAGE_SHARE_NORMAL, ids::IDB_PAGE_SHARE_SELECTED, ids::IDB_TITLE_SHARE},
};

TEST_F(EditorDlgTest, StartsOnThePictureViewerWithItsLookAndTitle) {
    EXPECT_EQ(m_editor->GetWindowText(), "KIVOEDIT");
    EXPECT_EQ(m_editor->CurrentIndex(), 3);
    EXPECT_EQ(m_editor->ShownPageId(), 138);
    EXPECT_EQ(m_editor->ShownLook(IDC_PAGE_PICTURES), ids::IDB_PAGE_PICTURES_SELECTED);
    EXPECT_EQ(m_editor->ShownLook(IDC_PAGE_EDIT), ids::IDB_PAGE_EDIT_NORMAL);
    EXPECT_EQ(m_editor->ShownLook(IDC_PAGE_TITLE), ids::IDB_TITLE_PICTURES);
    const RECT title = m_editor->GetDlgItem(IDC_PAGE_TITLE)->GetWindowRect();
    const POINT titleAt = m_editor->ScreenToClient(POINT{title.left, title.top});
    EXPECT_EQ(titleAt.x + title.Width(), 685);
    EXPECT_EQ(titleAt.y, 49);
    // The window takes the background's size; every page is made, one shows, at the pages' place.
    EXPECT_EQ(m_editor->GetClientRect().Width(), 700);
    EXPECT_EQ(m_editor->GetClientRect().Height(), 640);
    // Placed as a dialog without an owner: in the middle of the work area,
    // its top-left corner kept on it (this screen may be lower than the window).
    const RECT work = GetWorkArea();
    const RECT placed = m_editor->GetWindowRect();
    EXPECT_EQ(placed.left, std::max(work.left, work.left + (work.Width() - 700) / 2));
    EXPECT_EQ(placed.top, std::max(work.top, work.top + (work.Height() - 640) / 2));
    for (const PageCase& page : kPages) {
        CPageDlg* made = m_editor->FindPage(page.pageId);
        ASSERT_NE(made, nullptr) << page.pageId;
        EXPECT_EQ(made->IsWindowVisible(), page.pageId == 138) << page.pageId;
        const RECT at = made->GetWindowRect();
        EXPECT_EQ(m_editor->ScreenToClient(POINT{at.left, at.top}).x, 5);
        EXPECT_EQ(m_editor->ScreenToClient(POINT{at.left, at.top}).y, 86);
    }
}

TEST_F(EditorDlgTest, PageButtonsSwapBothLooksAndTheTitleAndTheCurrentPageDoesNothing) {
    // From the picture viewer through every page and back; each step from the page before.
    const PageCase* previous = &kPages[0];
    for (const PageCase* next : {&kPages[1], &kPages[2], &kPages[2], &kPages[3], &kPages[4], &kPages[0]}) {
        SCOPED_TRACE(next->button);
        ClickButton(next->button);
        EXPECT_EQ(m_editor->CurrentIndex(), next->index);
        EXPECT_EQ(m_editor->ShownPageId(), next->pageId);
        EXPECT_TRUE(m_editor->FindPage(next->pageId)->IsWindowVisible());
        EXPECT_EQ(m_editor->ShownLook(next->button), next->selected);
        EXPECT_EQ(m_editor->ShownLook(IDC_PAGE_TITLE), next->title);
        if (previous != next) {
            EXPECT_EQ(m_editor->ShownLook(previous->button), previous->normal);
            EXPECT_FALSE(m_editor->FindPage(previous->pageId)->IsWindowVisible());
        }
        previous = next;
    }
}

// The window just shown, before its first paint has come through the event loop.
class EditorBeforeFirstPaintTest : public EditorDlgTest {
protected:
    bool WaitsForFirstPaint() const override { return false; }
};

TEST_F(EditorBeforeFirstPaintTest, OnlyTheShownPageIsMadeBeforeTheFirstPaint) {
    for (const PageCase& page : kPages) EXPECT_EQ(m_editor->FindPage(page.pageId) != nullptr, page.pageId == 138) << page.pageId;
    WaitForHiddenPages();
    for (const PageCase& page : kPages) {
        ASSERT_NE(m_editor->FindPage(page.pageId), nullptr) << page.pageId;
        EXPECT_EQ(m_editor->FindPage(page.pageId)->IsWindowVisible(), page.pageId == 138) << page.pageId;
    }
}

TEST_F(EditorBeforeFirstPaintTest, AHiddenPageChosenBeforeTheFirstPaintIsMadeAndShown) {
    for (const PageCase& page : {kPages[4], kPages[1]}) {
        SCOPED_TRACE(page.pageId);
        m_editor->SendMessage(WM_SHOW_PAGE, static_cast<WPARAM>(page.index), 0);
        ASSERT_NE(m_editor->FindPage(page.pageId), nullptr);
        EXPECT_EQ(m_editor->ShownPageId(), page.pageId);
        EXPECT_TRUE(m_editor->FindPage(page.pageId)->IsWindowVisible());
    }
}

TEST_F(EditorDlgTest, ShowPageMessageSelectsAnotherPageOnly) {
    m_editor->SendMessage(WM_SHOW_PAGE, 3, 0);  // the current page
    EXPECT_EQ(m_editor->ShownLook(IDC_PAGE_PICTURES), ids::IDB_PAGE_PICTURES_SELECTED);
    m_editor->SendMessage(WM_SHOW_PAGE, 0, 0);
    EXPECT_EQ(m_editor->ShownPageId(), 131);
    EXPECT_EQ(m_editor->ShownLook(IDC_PAGE_EDIT), ids::IDB_PAGE_EDIT_SELECTED);
    EXPECT_EQ(m_editor->ShownLook(IDC_PAGE_PICTURES), ids::IDB_PAGE_PICTURES_NORMAL);
    EXPECT_EQ(m_editor->ShownLook(IDC_PAGE_TITLE), ids::IDB_TITLE_EDIT);
    m_editor->SendMessage(WM_SHOW_PAGE, 7, 0);  // no such page
    EXPECT_EQ(m_editor->ShownPageId(), 131);
}

TEST_F(EditorDlgTest, HomePageLinkEdgesOpenOrDrag) {
    struct Case {
        QPoint at;
        bool opens;
    };
    const Case cases[] = {{{576, 607}, false}, {{577, 607}, true}, {{688, 630}, true},
                          {{689, 631}, false}, {{689, 620}, false}, {{600, 631}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        const std::size_t before = m_shell->Calls().size();
        QTest::mouseMove(Body(), c.at);
        QTest::mousePress(Body(), Qt::LeftButton, Qt::NoModifier, c.at);
        EXPECT_EQ(m_shell->Calls().size(), before + (c.opens ? 1 : 0));
        if (c.opens) {
            EXPECT_EQ(m_shell->Calls().back().target, "/tmp/kivo-home.htm");
        }
        EXPECT_EQ(Window::GetCapture() == m_editor->GetSafeHwnd(), !c.opens);
        QTest::mouseRelease(Body(), Qt::LeftButton, Qt::NoModifier, c.at);
        EXPECT_EQ(Window::GetCapture(), 0u);
    }
}

TEST_F(EditorDlgTest, DraggingTheBodyMovesTheWindowAndEndsOverAControl) {
    const RECT start = m_editor->GetWindowRect();
    const QPoint press(400, 300);
    QTest::mouseMove(Body(), press);
    QTest::mousePress(Body(), Qt::LeftButton, Qt::NoModifier, press);
    // Released elsewhere: the capture brings the release here, and the
    // window moves by the distance (no move before: the window stays under the
    // cursor in a real drag, which fixed local coordinates cannot copy).
    const QPoint release(press.x() - 30, press.y() + 20);
    QTest::mouseRelease(Body(), Qt::LeftButton, Qt::NoModifier, release);
    EXPECT_EQ(m_editor->GetWindowRect().left, start.left - 30);
    EXPECT_EQ(m_editor->GetWindowRect().top, start.top + 20);
    EXPECT_EQ(Window::GetCapture(), 0u);
    EXPECT_EQ(m_editor->CurrentIndex(), 3);
}

TEST_F(EditorDlgTest, EscapeDoesNotCloseAndF1OpensTheEditorsHelp) {
    QTest::keyClick(Body(), Qt::Key_Escape);
    QTest::keyClick(Body(), Qt::Key_Return);
    ASSERT_NE(m_editor->Widget(), nullptr);
    EXPECT_TRUE(m_editor->IsWindowVisible());
    EXPECT_TRUE(m_editor->FindPage(138)->IsWindowVisible());
    EXPECT_TRUE(m_shell->Calls().empty());
    QTest::keyClick(Body(), Qt::Key_F1);
    ASSERT_EQ(m_shell->Calls().size(), 1u);
    EXPECT_EQ(m_shell->Calls()[0].target, m_root + "/Help/KivoEditHelp/화면설명.htm");
}

TEST_F(EditorDlgTest, FoldersChangedRereadsTheHiddenPagesThatTakeIt) {
    // Pictures (0): picture viewer, picture editor, video mail; movies (non-zero): movie viewer, video mail.
    auto* movies = dynamic_cast<CMovieViewerDlg*>(m_editor->FindPage(140));
    ASSERT_NE(movies, nullptr);
    EXPECT_EQ(movies->Tree().GetCount(), 1);  // "Movie" alone
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_root + "/Movie")));
    std::ofstream(m_root + "/Movie/new.avi") << "x";
    platform::SendMessage(m_editor->GetSafeHwnd(), WM_FOLDERS_CHANGED, 0, 0);
    platform::SendMessage(m_editor->GetSafeHwnd(), WM_FOLDERS_CHANGED, 1, 0);
    // The video mail page rebuilds its tree, whose last root is then spelled "Cctv".
    auto* mail = dynamic_cast<CMailPage*>(m_editor->FindPage(139));
    ASSERT_NE(mail, nullptr);
    EXPECT_FALSE(mail->IsWindowVisible());
    const HTREEITEM cctv = mail->Tree().GetNextSiblingItem(mail->Tree().GetNextSiblingItem(mail->Tree().GetRootItem()));
    EXPECT_EQ(mail->Tree().GetItemText(cctv), "Cctv");
    EXPECT_EQ(movies->Tree().GetCount(), 2);  // the hidden movie viewer read the new movie
    // The picture editor rebuilt its tree: the surveillance root reads "Cctv" from then on.
    auto* pictureEditor = dynamic_cast<CPictureEditorDlg*>(m_editor->FindPage(131));
    ASSERT_NE(pictureEditor, nullptr);
    TreeCtrl& tree = pictureEditor->Tree();
    EXPECT_EQ(tree.GetItemText(tree.GetNextSiblingItem(tree.GetRootItem())), "Cctv");
    // The viewer's notice finds the window by its caption.
    const auto before = tree.GetCount();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_root + "/Pictures/new folder")));
    NotifyEditorFoldersChanged();
    EXPECT_EQ(tree.GetCount(), before + 1);
}

TEST_F(EditorDlgTest, PathMessagesAreTakenOnlyFromThisProgram) {
    // A path handed by a page reaches the picture editor page and switches nothing by itself.
    QDir().mkpath(QString::fromStdString(m_root + "/Pictures"));
    imaging::LBitmap picture;
    picture.SetPixels(imaging::Pixels::Make(8, 6, 24));
    ASSERT_EQ(picture.Save(m_root + "/Pictures/a.jpg", imaging::kFileJpeg, 24, 30), imaging::kSuccess);
    auto* pictureEditor = dynamic_cast<CPictureEditorDlg*>(m_editor->FindPage(131));
    ASSERT_NE(pictureEditor, nullptr);
    EXPECT_EQ(SendPathMessage(*m_editor, WM_EDIT_PICTURE, m_root + "/Pictures/a.jpg"), 0);
    EXPECT_EQ(m_editor->ShownPageId(), 138);
    EXPECT_EQ(pictureEditor->CurrentPath(), m_root + "/Pictures/a.jpg");
    // Another program's lParam is an address of its own: it is never read.
    const std::string elsewhere = "/x.jpg";
    EXPECT_EQ(m_editor->SendMessage(WM_EDIT_PICTURE, 0, reinterpret_cast<LPARAM>(&elsewhere)), 0);
    EXPECT_EQ(HandedPath(reinterpret_cast<LPARAM>(&elsewhere)), nullptr);
    EXPECT_EQ(pictureEditor->CurrentPath(), m_root + "/Pictures/a.jpg");
    EXPECT_EQ(m_editor->SendMessage(WM_NEW_PICTURE_FOLDER, 0, 12345), 0);
}

}  // namespace
}  // namespace editor
