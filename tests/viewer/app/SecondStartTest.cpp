// Two real KivoView programs against one temporary install root: the second
// start brings the first forward and ends at once; the first keeps running.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <filesystem>
#include <fstream>

#include "platform/core/Window.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/WaitUntil.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoCaptions.h"

namespace {

namespace fs = std::filesystem;

// The long default allows for starting a whole program.
template <typename Pred>
bool WaitUntil(Pred pred, int ms = 30000) {
    return kivo::test::WaitUntil(pred, ms);
}

TEST(ViewerSecondStart, BringsTheRunningViewerForwardAndEnds) {
    kivo::test::TempEnvironment env;
    const std::string root = env.Root() + "/Kivo";
    for (const char* folder : {"Bin", "Data", "Movie", "Cctv", "Config"}) fs::create_directories(root + "/" + folder);
    std::ofstream(root + "/Data/font.dat", std::ios::binary) << std::string(858, '\x80');
    ResetInstallRootCacheForTesting();
    // The root must be recorded before either program starts, as both find their folders through
    // it.
    ASSERT_TRUE(RecordInstallRoot(root));

    // Both programs get the same copy of this process's environment, with Qt drawing offscreen and
    // the test camera switched on.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("KIVO_TEST_CAMERA", "1");
    QProcess first;
    first.setProcessEnvironment(environment);
    first.setWorkingDirectory(QString::fromStdString(root + "/Bin"));
    first.start(KIVOVIEW_PATH, {});
    ASSERT_TRUE(first.waitForStarted());
    platform::HWND window = 0;
    // waitForStarted only says that the process runs; its window appears later, so the caption is
    // polled. The handle is kept for the comparison after the second start.
    ASSERT_TRUE(WaitUntil([&] { return (window = platform::FindWindow(kViewerCaption)) != 0; }));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(KIVOVIEW_PATH, {});
    ASSERT_TRUE(second.waitForStarted());
    ASSERT_TRUE(WaitUntil([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    // The same handle as before shows that the caption still leads to the first program's window.
    EXPECT_EQ(platform::FindWindow(kViewerCaption), window);

    // The window belongs to another process, so the close request is posted and its effect
    // awaited.
    platform::PostMessage(window, platform::WM_CLOSE);
    EXPECT_TRUE(WaitUntil([&] { return first.state() == QProcess::NotRunning; }));
    // If the request had no effect, the program is killed so that it does not outlive the test.
    if (first.state() != QProcess::NotRunning) first.kill();
    first.waitForFinished();
    ResetInstallRootCacheForTesting();
}

}  // namespace
