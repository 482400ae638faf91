// The real MpegPack program: started with an AVI path and the handle of a
// window of this test process, it sends the completion record here; a second
// start leaves the first running copy and converts nothing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "SyntheticAvi.h"
#include "platform/core/Window.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/WaitUntil.h"
#include "toolkit/KivoCaptions.h"
#include "toolkit/KivoMessages.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

constexpr int kWaitMs = 60000;
// Set in the copy of this program that runs as a user: the MpegPack it starts.
constexpr const char* kAsUserVariable = "KIVO_TEST_MPEGPACK_AS_USER";

QString MpegPackPath() {
    const char* copy = std::getenv(kAsUserVariable);
    return QString::fromLocal8Bit(copy ? copy : MPEGPACK_PATH);
}

struct FailureCase;

template <typename Pred>
bool WaitUntil(Pred pred, int ms = kWaitMs) {
    return kivo::test::WaitUntil(pred, ms);
}

class ViewerWindow : public Window {
public:
    std::vector<std::pair<ULONG_PTR, std::string>> records;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_COPYDATA || !lParam) return Window::WindowProc(message, wParam, lParam);
        const auto& r = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        records.emplace_back(r.dwData, std::string(static_cast<const char*>(r.lpData), r.cbData));
        return 0;
    }
};

class MpegPackProcess : public ::testing::Test {
protected:
    // One runtime folder for the suite: this process's message hub keeps the
    // folder it started in.
    static void SetUpTestSuite() { suiteEnv = std::make_unique<kivo::test::TempEnvironment>(); }
    static void TearDownTestSuite() { suiteEnv.reset(); }
    void SetUp() override {
        ASSERT_TRUE(viewer.Create("test viewer", RECT{0, 0, 10, 10}));
        root = suiteEnv->Root() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(root);
    }
    void TearDown() override {
        for (auto& p : processes) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();  // the completion box waits for a user
                p->waitForFinished(kWaitMs);
            }
        }
    }
    // modifier: runs in the child before the program starts (limits).
    QProcess& Start(const QStringList& args, std::function<void()> modifier = {}) {
        processes.push_back(std::make_unique<QProcess>());
        QProcess& p = *processes.back();
        p.setProcessChannelMode(modifier ? QProcess::ForwardedOutputChannel : QProcess::ForwardedChannels);
        if (modifier) p.setChildProcessModifier(modifier);
        p.start(MpegPackPath(), args);
        return p;
    }
    void ExpectReportedFailure(const FailureCase& c);
    static inline std::unique_ptr<kivo::test::TempEnvironment> suiteEnv;
    std::string root;
    ViewerWindow viewer;
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(MpegPackProcess, StartedWithAPathAndAWindowTheWindowGetsTheRecord) {
    const std::string avi = root + "/rec.avi";
    ASSERT_TRUE(encoder::test::MakeAvi(avi, encoder::test::AviRecipe{}));
    QProcess& pack = Start({QString::fromStdString(avi), QString::number(viewer.GetSafeHwnd())});
    HWND window = 0;
    ASSERT_TRUE(WaitUntil([&] { return (window = FindWindow(kConvertCaption)) != 0; }));
    // The start button, as a click on it reaches the window.
    platform::SendMessage(window, WM_STATIC_LBUTTONUP, 1029, 0);
    ASSERT_TRUE(WaitUntil([&] { return !viewer.records.empty(); }));
    ASSERT_EQ(viewer.records.size(), 1u);
    EXPECT_EQ(viewer.records[0].first, 2030u);
    EXPECT_EQ(viewer.records[0].second, root + "/rec.mpg");  // no terminator inside
    EXPECT_TRUE(fs::is_regular_file(root + "/rec.mpg"));
    EXPECT_EQ(pack.state(), QProcess::Running);  // the completion box is up
}

TEST_F(MpegPackProcess, AFailedConversionSendsAnEmptyName) {
    QProcess& pack = Start({QString::fromStdString(root + "/missing.avi"), QString::number(viewer.GetSafeHwnd())});
    HWND window = 0;
    ASSERT_TRUE(WaitUntil([&] { return (window = FindWindow(kConvertCaption)) != 0; }));
    platform::SendMessage(window, WM_STATIC_LBUTTONUP, 1029, 0);
    ASSERT_TRUE(WaitUntil([&] { return !viewer.records.empty(); }));
    EXPECT_EQ(viewer.records[0].first, 2030u);
    EXPECT_TRUE(viewer.records[0].second.empty());
    static_cast<void>(pack);
}

// A file size limit stands in for a full disk: writes past it fail.
void SmallDisk() {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit small{};
    getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = 16 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
}

void NoLimit() {}

struct FailureCase {
    std::string avi;
    void (*limit)();
    std::string reason;
};

// One failing conversion: the window gets an empty name, the reason goes to
// stderr, no output is left and the failure box is up.
void MpegPackProcess::ExpectReportedFailure(const FailureCase& c) {
    SCOPED_TRACE(c.avi);
    viewer.records.clear();
    QProcess& pack = Start({QString::fromStdString(c.avi), QString::number(viewer.GetSafeHwnd())}, c.limit);
    HWND window = 0;
    ASSERT_TRUE(WaitUntil([&] { return (window = FindWindow(kConvertCaption)) != 0; }));
    platform::SendMessage(window, WM_STATIC_LBUTTONUP, 1029, 0);
    ASSERT_TRUE(WaitUntil([&] { return !viewer.records.empty(); }));
    EXPECT_TRUE(viewer.records[0].second.empty());
    QByteArray log;
    const std::string expected = "converting " + c.avi + " failed: " + c.reason;
    EXPECT_TRUE(WaitUntil([&] {
        log += pack.readAllStandardError();
        return log.contains(expected.c_str());
    })) << log.toStdString();
    EXPECT_FALSE(fs::exists(root + "/rec.mpg"));
    EXPECT_EQ(pack.state(), QProcess::Running);  // the failure box is up
    pack.kill();
    pack.waitForFinished(kWaitMs);
    ASSERT_TRUE(WaitUntil([&] { return FindWindow(kConvertCaption) == 0; }));
}

TEST_F(MpegPackProcess, FailuresAreReportedAsFailuresWithTheirReason) {
    ASSERT_TRUE(encoder::test::MakeAvi(root + "/rec.avi", encoder::test::AviRecipe{}));
    suiteEnv->WriteFile(root + "/text.avi", "just some words, not a movie\n");
    const FailureCase cases[] = {
        {root + "/missing.avi", NoLimit, "the input file does not exist"},
        {root + "/text.avi", NoLimit, "the input is not an AVI movie with video"},
        {root + "/rec.avi", SmallDisk, "writing the output file failed"},
    };
    for (const FailureCase& c : cases) ExpectReportedFailure(c);
}

// Root writes into read-only folders, so this case runs with a user's rights:
// a fresh copy of this program, under that user and with its own runtime
// folder and windows, runs it against a copy of MpegPack that user may start
// (the build folder may be closed to others).
TEST_F(MpegPackProcess, AReadOnlyFolderIsReportedAsAFailureWithItsReason) {
    if (std::getenv(kAsUserVariable)) {
        fs::create_directory(root + "/ro");
        ASSERT_TRUE(encoder::test::MakeAvi(root + "/ro/in.avi", encoder::test::AviRecipe{}));
        fs::permissions(root + "/ro", fs::perms::owner_read | fs::perms::owner_exec);
        ExpectReportedFailure({root + "/ro/in.avi", NoLimit, "the output file cannot be created beside the input"});
        fs::permissions(root + "/ro", fs::perms::owner_all);
        return;
    }
    kivo::test::UnprivilegedRun user;
    ASSERT_FALSE(user.Folder().empty());
    const std::string self = user.Folder() + "/convert_process_test";
    const std::string pack = user.Folder() + "/MpegPack";
    fs::copy_file("/proc/self/exe", self);
    fs::copy_file(MPEGPACK_PATH, pack);
    // Made before the fork: the child only calls execve.
    const std::string filter = "--gtest_filter=" + std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) +
                               "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string marker = std::string(kAsUserVariable) + "=" + pack;
    std::vector<char*> argv = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(const_cast<char*>(marker.c_str()));
    envp.push_back(nullptr);
    EXPECT_TRUE(user.Run([&] {
        ::execve(self.c_str(), argv.data(), envp.data());
        return false;
    }));
}

// Without a private runtime folder the program says why and ends instead of
// running without messages and without its single-copy rule.
TEST_F(MpegPackProcess, AnUnsafeRuntimeFolderIsReportedAndTheProgramEnds) {
    const std::string runtime = root + "/runtime";
    fs::create_directories(runtime + "/elsewhere");
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    const std::string folder = runtime + "/kivo";
    const Case cases[] = {
        {"open to others", [&] { fs::create_directory(folder); fs::permissions(folder, fs::perms::all); },
         "open to other users"},
        {"a link", [&] { fs::create_directory_symlink(runtime + "/elsewhere", folder); }, "not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        c.make();
        processes.push_back(std::make_unique<QProcess>());
        QProcess& pack = *processes.back();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
        pack.setProcessEnvironment(environment);
        pack.start(MPEGPACK_PATH, {});
        QByteArray log;
        EXPECT_TRUE(WaitUntil([&] {
            log += pack.readAllStandardError();
            return log.contains(c.reason) && log.contains("the program ends");
        })) << log.toStdString();
        pack.kill();  // the box waits for a user
        pack.waitForFinished(kWaitMs);
    }
    fs::remove_all(folder);
}

TEST_F(MpegPackProcess, ASecondStartLeavesTheFirstAndConvertsNothing) {
    const std::string avi = root + "/rec.avi";
    ASSERT_TRUE(encoder::test::MakeAvi(avi, encoder::test::AviRecipe{}));
    QProcess& first = Start({});
    HWND window = 0;
    ASSERT_TRUE(WaitUntil([&] { return (window = FindWindow(kConvertCaption)) != 0; }));
    QProcess& second = Start({QString::fromStdString(avi), QString::number(viewer.GetSafeHwnd())});
    ASSERT_TRUE(second.waitForFinished(kWaitMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(FindWindow(kConvertCaption), window);
    EXPECT_TRUE(viewer.records.empty());
    EXPECT_FALSE(fs::exists(root + "/rec.mpg"));
}

TEST_F(MpegPackProcess, ExitEndsTheProgramWithoutARecord) {
    QProcess& pack = Start({"/nowhere/x.avi", QString::number(viewer.GetSafeHwnd())});
    HWND window = 0;
    ASSERT_TRUE(WaitUntil([&] { return (window = FindWindow(kConvertCaption)) != 0; }));
    platform::SendMessage(window, WM_STATIC_LBUTTONUP, 1007, 0);
    ASSERT_TRUE(pack.waitForFinished(kWaitMs));
    EXPECT_EQ(pack.exitCode(), 0);
    EXPECT_TRUE(viewer.records.empty());
}

}  // namespace
