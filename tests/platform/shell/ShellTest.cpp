#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "TempEnvironment.h"
#include "platform/shell/RecordingShell.h"
#include "platform/shell/Shell.h"
#include "platform/shell/SystemShell.h"

namespace {

using namespace platform;

// Installs a recording shell for one test and puts the previous one back.
class RecordingShellTest : public testing::Test {
protected:
    RecordingShellTest() {
        auto owned = std::make_unique<RecordingShell>();
        shell = owned.get();
        previous = SetShellProvider(std::move(owned));
    }
    ~RecordingShellTest() override { SetShellProvider(std::move(previous)); }

    RecordingShell* shell = nullptr;
    std::unique_ptr<ShellProvider> previous;
};

TEST_F(RecordingShellTest, RecordsOpenAndStartAndAnswersInOrder) {
    shell->QueueResult(false);
    EXPECT_FALSE(ShellOpen("http://www.example.com/kivo"));
    EXPECT_TRUE(StartProgram("/opt/Kivo/Bin/KivoEdit", {}, false));  // default answer
    shell->SetDefaultResult(false);
    EXPECT_FALSE(StartProgram("/opt/Kivo/Bin/PeerAlbum", {"4294967297"}, true));

    EXPECT_EQ(shell->Calls(), (std::vector<ShellCall>{
                                  {ShellCall::Kind::Open, "http://www.example.com/kivo", {}, false},
                                  {ShellCall::Kind::Start, "/opt/Kivo/Bin/KivoEdit", {}, false},
                                  {ShellCall::Kind::Start, "/opt/Kivo/Bin/PeerAlbum", {"4294967297"}, true},
                              }));
}

TEST_F(RecordingShellTest, RunCommandLineStartsTheFirstWordWithTheRest) {
    EXPECT_TRUE(RunCommandLine(R"("/opt/Kivo 1/Bin/MpegPack" "/m/a b.avi" -12)", false));
    EXPECT_FALSE(RunCommandLine("   ", true));

    EXPECT_EQ(shell->Calls(), (std::vector<ShellCall>{
                                  {ShellCall::Kind::Start, "/opt/Kivo 1/Bin/MpegPack", {"/m/a b.avi", "-12"}, false},
                              }));
}

// The real system shell, with PATH pointed at a folder of our own so no real
// desktop handler runs.
class SystemShellTest : public testing::Test {
protected:
    SystemShellTest() : oldPath(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(bin.path())); }
    ~SystemShellTest() override { qputenv("PATH", oldPath); }

    std::string Scratch(const std::string& name) const { return env.Root() + "/" + name; }

    // A stand-in xdg-open that writes its argument count and arguments, one a
    // line, to file.
    void InstallFakeOpener(const std::string& file) const {
        const QString path = bin.filePath("xdg-open");
        std::ofstream(path.toStdString()) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << file << "'\n";
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    static bool WaitForFile(const std::string& path) {
        return QTest::qWaitFor([&] { return QFile::exists(QString::fromStdString(path)); }, 30000);
    }

    kivo::test::TempEnvironment env;
    QTemporaryDir bin;
    QByteArray oldPath;
    SystemShell system;
};

TEST_F(SystemShellTest, StartProgramRunsARealProgramDetached) {
    const std::string made = Scratch("made by touch");
    ASSERT_TRUE(system.Start("/usr/bin/touch", {made}, false));
    EXPECT_TRUE(WaitForFile(made));
}

TEST_F(SystemShellTest, StartProgramFailsWhenNothingCanStart) {
    const std::string notExecutable = Scratch("plain.txt");
    env.WriteFile(notExecutable, "not a program");
    for (const std::string& program : {std::string("/nonexistent/kivo-program"), std::string("kivo-no-such-program"),
                                      notExecutable, std::string()}) {
        SCOPED_TRACE(program);
        EXPECT_FALSE(system.Start(program, {"x"}, false));
    }
}

TEST_F(SystemShellTest, OpenRefusesEmptyAndMissingTargets) {
    InstallFakeOpener(Scratch("never"));
    EXPECT_FALSE(system.Open(""));
    EXPECT_FALSE(system.Open(Scratch("missing.jpg")));
    EXPECT_FALSE(system.Open("file://" + Scratch("missing.jpg")));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Scratch("never"))));
}

TEST_F(SystemShellTest, OpenFailsWithoutAnOpener) {
    env.WriteFile(Scratch("photo.jpg"), "x");
    EXPECT_FALSE(system.Open(Scratch("photo.jpg")));
}

TEST_F(SystemShellTest, OpenPassesTheAddressAsOneArgumentUntouched) {
    const std::string out = Scratch("opened");
    InstallFakeOpener(out);
    const std::string url = "http://example.invalid/a b?q=$(touch x)&r='1'";
    ASSERT_TRUE(system.Open(url));
    ASSERT_TRUE(WaitForFile(out));
    // The opener may still be writing; wait for the whole record.
    EXPECT_TRUE(QTest::qWaitFor([&] { return kivo::test::TempEnvironment::ReadFile(out) == "1\n" + url + "\n"; }, 30000))
        << kivo::test::TempEnvironment::ReadFile(out);
}

TEST_F(SystemShellTest, OpenGivesALocalFileAsAnAbsolutePath) {
    const std::string out = Scratch("opened");
    InstallFakeOpener(out);
    env.WriteFile(Scratch("-rf"), "x");
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(env.Root()));
    const bool opened = system.Open("-rf");
    QDir::setCurrent(oldDir);
    ASSERT_TRUE(opened);
    const std::string expected = "1\n" + QDir(QString::fromStdString(env.Root())).absoluteFilePath("-rf").toStdString() + "\n";
    EXPECT_TRUE(QTest::qWaitFor([&] { return kivo::test::TempEnvironment::ReadFile(out) == expected; }, 30000))
        << kivo::test::TempEnvironment::ReadFile(out);
}

}  // namespace
