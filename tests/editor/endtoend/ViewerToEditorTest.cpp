// The viewer and the real editor on one temporary install: the viewer's
// editor button starts KivoEdit from the install's Bin; stills taken on the
// test camera and saved with Save All appear in the running editor's grid
// with nothing done to the editor, only through the viewer's notice.
//
// The editor is watched from outside: a slot of its grid gets its picture
// from a thumbnail that the editor writes into the shared thumbnail cache (a
// private one here), so an entry for a file saved after the editor listed its
// folder shows that the editor re-read the folder and filled a slot with it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>

#include "imaging/thumbnails/ThumbnailCache.h"
#include "platform/core/Window.h"
#include "platform/dialogs/ScopedDialogProvider.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/shell/Shell.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/WaitUntil.h"
#include "toolkit/KivoCaptions.h"
#include "ViewerInstall.h"
#include "toolkit/KivoMessages.h"
#include "toolkit/SkinButton.h"
#include "viewer/app/CViewerDlg.h"
#include "viewer/app/ViewerIds.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using namespace viewer;

// Generous: the editor starts, lays out five pages and decodes on workers.
constexpr int kWaitMs = 60000;

template <typename Pred>
bool WaitUntil(Pred pred, int ms = kWaitMs) {
    return kivo::test::WaitUntil(pred, ms);
}

// Starts what the viewer starts as the real program, but as this test's own
// child with a private thumbnail cache, so the test ends it by its process.
class ChildProcessShell : public ShellProvider {
public:
    explicit ChildProcessShell(std::string cacheHome) : m_cacheHome(std::move(cacheHome)) {}
    ~ChildProcessShell() override {
        for (auto& p : processes) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(kWaitMs);
        }
    }
    std::vector<std::string> started;
    std::vector<std::unique_ptr<QProcess>> processes;

    bool Open(const std::string&) override { return true; }
    bool Start(const std::string& program, const std::vector<std::string>& args, bool) override {
        started.push_back(program);
        QStringList list;
        for (const std::string& a : args) list << QString::fromStdString(a);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CACHE_HOME", QString::fromStdString(m_cacheHome));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->setProcessEnvironment(environment);
        processes.back()->setProcessChannelMode(QProcess::ForwardedChannels);
        processes.back()->start(QString::fromStdString(program), list);
        return processes.back()->waitForStarted();
    }

private:
    std::string m_cacheHome;
};

// The album menu answered through the window's menu seam.
class MenuViewer : public CViewerDlg {
public:
    using CViewerDlg::CViewerDlg;
    std::deque<int> choices;

protected:
    int ShowMenu(CSkinPopupMenu&, int, int) override {
        if (choices.empty()) return 0;
        const int id = choices.front();
        choices.pop_front();
        return id;
    }
};

class ViewerToEditor : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_install.Prepare(m_env.Root() + "/Kivo"));
        m_root = m_install.Root();
        // The real editor in the install root's Bin; it finds its skin beside its build.
        fs::create_symlink(KIVOEDIT_PATH, m_root + "/Bin/KivoEdit");
        m_scopedDialogs = std::make_unique<ScopedDialogProvider>(std::make_unique<ScriptedDialogs>());
        auto shell = std::make_unique<ChildProcessShell>(m_env.Root() + "/cache");
        m_shell = shell.get();
        m_previousShell = SetShellProvider(std::move(shell));
        m_viewer = std::make_unique<MenuViewer>(m_install.Skin(), m_install.Own(), kivo::test::ViewerInstall::Settings());
        ASSERT_TRUE(m_viewer->Create());
        m_viewer->SendMessage(WM_VIEWER_START);
        ASSERT_EQ(m_viewer->Capture().m_nPreviewing, 1);
    }
    void TearDown() override {
        m_viewer.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetShellProvider(std::move(m_previousShell));  // ends the editor
        m_scopedDialogs.reset();
    }

    // A user's click on the viewer's button: move, press, release.
    void Click(int id) {
        QWidget* button = m_viewer->Button(id)->Widget();
        ASSERT_NE(button, nullptr);
        const QPoint at = button->rect().center();
        QTest::mouseMove(button, at);
        QTest::mousePress(button, Qt::LeftButton, {}, at);
        QTest::mouseRelease(button, Qt::LeftButton, {}, at);
    }
    void TakeStill() {
        const int before = m_viewer->Album().PictureCount();
        Click(IDC_STILL);
        ASSERT_TRUE(WaitUntil([&] { return m_viewer->Album().PictureCount() == before + 1; }));
    }
    // Album menu, Save All, the name typed into its dialog and accepted.
    void SaveAll(const std::string& name) {
        // The name dialog runs its own loop once the menu's choice is handled.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            Window* dialog = Window::FromHandle(FindWindow("Dialog"));
            if (dialog == nullptr) return;
            answer.stop();
            dialog->GetDlgItem(1000)->SetWindowText(name);
            dialog->SendMessage(WM_COMMAND, static_cast<WPARAM>(IDOK), 0);
        });
        answer.start(20);
        m_viewer->choices.push_back(ID_ALBUM_SAVE_ALL);
        Click(IDC_ALBUM_MENU);
        ASSERT_TRUE(WaitUntil([&] { return !answer.isActive(); }));
    }
    // True once the editor has a thumbnail of the saved picture for its grid.
    bool InEditorGrid(const std::string& name) const {
        const std::string path = fs::canonical(m_root + "/Pictures/" + name).string();
        std::int64_t mtime = 0, size = 0;
        if (!imaging::thumbnails::ThumbnailCache::FileStamp(path, mtime, size)) return false;
        return m_cache.IsValid(path, mtime);
    }

    kivo::test::TempEnvironment m_env;
    kivo::test::ViewerInstall m_install;
    std::string m_root;
    imaging::thumbnails::ThumbnailCache m_cache{m_env.Root() + "/cache/thumbnails/normal"};
    std::unique_ptr<ScopedDialogProvider> m_scopedDialogs;
    ChildProcessShell* m_shell = nullptr;
    std::unique_ptr<ShellProvider> m_previousShell;
    std::unique_ptr<MenuViewer> m_viewer;
};

TEST_F(ViewerToEditor, EditorButtonStartsTheEditorAndSavedStillsAppearInItsGrid) {
    // A picture saved before the editor runs: the editor's first listing.
    TakeStill();
    SaveAll("before");
    ASSERT_TRUE(fs::exists(m_root + "/Pictures/before0.jpg"));

    Click(IDC_EDITOR);
    ASSERT_EQ(m_shell->started, (std::vector<std::string>{m_root + "/Bin/KivoEdit"}));
    HWND editor = 0;
    ASSERT_TRUE(WaitUntil([&] { return (editor = FindWindow(kEditorCaption)) != 0; }));
    // The editor has listed its folder and filled the slot: from here on only
    // a re-read brings later files into its grid.
    ASSERT_TRUE(WaitUntil([&] { return InEditorGrid("before0.jpg"); }));

    TakeStill();
    TakeStill();
    SaveAll("shot");
    for (const char* name : {"shot0.jpg", "shot1.jpg", "shot2.jpg"}) {
        ASSERT_TRUE(fs::exists(m_root + "/Pictures/" + name)) << name;
        ASSERT_TRUE(WaitUntil([&] { return InEditorGrid(name); })) << name << " is not in the editor's grid";
    }
    EXPECT_EQ(FindWindow(kEditorCaption), editor);
    ASSERT_EQ(m_shell->processes.size(), 1u);
    EXPECT_EQ(m_shell->processes[0]->state(), QProcess::Running);

    platform::PostMessage(editor, WM_CLOSE);
    EXPECT_TRUE(WaitUntil([&] { return m_shell->processes[0]->state() == QProcess::NotRunning; }));
    EXPECT_EQ(m_shell->processes[0]->exitStatus(), QProcess::NormalExit);
}

}  // namespace
