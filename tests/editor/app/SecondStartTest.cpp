// Two real KivoEdit programs against one temporary install root: the second
// start brings the first forward and ends at once;
// the first keeps running and still answers the viewer's notice.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <filesystem>

#include "platform/core/Window.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/WaitUntil.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoCaptions.h"
#include "toolkit/KivoMessages.h"

namespace {

namespace fs = std::filesystem;

// Gives the shared helper a default limit of 30 seconds, as the tests wait for whole programs to
// start and end.
template <typename Pred>
bool WaitUntil(Pred pred, int ms = 30000) {
    return kivo::test::WaitUntil(pred, ms);
}

TEST(EditorSecondStart, BringsTheRunningEditorForwardAndEnds) {
    kivo::test::TempEnvironment env;
    const std::string root = env.Root() + "/Kivo";
    for (const char* folder : {"Bin", "Help", "Pictures", "Movie", "Config"}) fs::create_directories(root + "/" + folder);
    ResetInstallRootCacheForTesting();
    // Recorded before any program starts, so that each one finds the temporary root.
    ASSERT_TRUE(RecordInstallRoot(root));

    // A copy of this process's environment, taken after TempEnvironment is set up, so any
    // variables it set reach the started programs too.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt's offscreen platform lets the programs run without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess first;
    first.setProcessEnvironment(environment);
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(KIVOEDIT_PATH, {});
    ASSERT_TRUE(first.waitForStarted());
    platform::HWND window = 0;
    // The predicate also stores the handle, which the later checks compare against.
    ASSERT_TRUE(WaitUntil([&] { return (window = platform::FindWindow(kEditorCaption)) != 0; }));
    // The viewer's notice after it saved pictures: answered, nothing breaks.
    EXPECT_EQ(platform::SendMessage(window, WM_FOLDERS_CHANGED, 0, 0), 0);
    EXPECT_TRUE(platform::IsWindow(window));

    // The second round shows that the first program still answers after it has already been
    // brought forward once.
    for (int start = 0; start < 2; ++start) {
        QProcess second;
        second.setProcessEnvironment(environment);
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(KIVOEDIT_PATH, {});
        ASSERT_TRUE(second.waitForStarted());
        // The exit status and code mean something only after the program has ended.
        ASSERT_TRUE(WaitUntil([&] { return second.state() == QProcess::NotRunning; }));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(first.state(), QProcess::Running);
        // The same handle as before: the caption still leads to the first program's window.
        EXPECT_EQ(platform::FindWindow(kEditorCaption), window);
    }

    // Posted, not sent, so the call returns at once and the end of the program is waited for
    // below.
    platform::PostMessage(window, platform::WM_CLOSE);
    EXPECT_TRUE(WaitUntil([&] { return first.state() == QProcess::NotRunning; }));
    // Reached with the program still running only if the wait above failed; EXPECT_TRUE does not
    // stop the test, so the process is ended here.
    if (first.state() != QProcess::NotRunning) first.kill();
    first.waitForFinished();
    EXPECT_EQ(first.exitCode(), 0);
    ResetInstallRootCacheForTesting();
}

}  // namespace
