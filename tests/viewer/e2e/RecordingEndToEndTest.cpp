// A recording made with the main window's record button, read back with
// FFmpeg; then the converter button starts the real MpegPack with that
// recording and the window's handle: the MPEG file appears, the window gets
// the completion record 2030 and keeps running.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <chrono>
#include <filesystem>

extern "C" {
#include <libavformat/avformat.h>
}

#include "platform/dialogs/ScopedDialogProvider.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/shell/Shell.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/WaitUntil.h"
#include "ViewerInstall.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoCaptions.h"
#include "toolkit/KivoMessages.h"
#include "viewer/app/CViewerDlg.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using namespace viewer;

constexpr int kWaitMs = 60000;
constexpr UINT_PTR kMpegDone = 2030;
constexpr int kConvertButton = 1029;  // MpegPack's start button

template <typename Pred>
bool WaitUntil(Pred pred, int ms = kWaitMs) {
    return kivo::test::WaitUntil(pred, ms);
}

struct FileInfo {
    bool opened = false;
    long videoFrames = 0;
    bool sound = false;
};

FileInfo ReadBack(const std::string& path) {
    FileInfo info;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return info;
    info.opened = avformat_find_stream_info(format, nullptr) >= 0;
    int videoIndex = -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVMediaType type = format->streams[i]->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO) videoIndex = static_cast<int>(i);
        if (type == AVMEDIA_TYPE_AUDIO) info.sound = true;
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == videoIndex) ++info.videoFrames;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return info;
}

// Starts the programs the viewer asks for as children of the test, so the
// test can end them by their own process (the converter's completion box
// waits for a user).
class ChildProcessShell : public ShellProvider {
public:
    struct Started {
        std::string program;
        std::vector<std::string> args;
    };
    std::vector<Started> started;
    std::vector<std::unique_ptr<QProcess>> processes;

    ~ChildProcessShell() override {
        for (auto& p : processes) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(kWaitMs);
        }
    }
    bool Open(const std::string&) override { return true; }
    bool Start(const std::string& program, const std::vector<std::string>& args, bool) override {
        started.push_back({program, args});
        QStringList list;
        for (const std::string& a : args) list << QString::fromStdString(a);
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->setProcessChannelMode(QProcess::ForwardedChannels);
        processes.back()->start(QString::fromStdString(program), list);
        return processes.back()->waitForStarted();
    }
};

class RecordingViewer : public CViewerDlg {
public:
    using CViewerDlg::CViewerDlg;
    std::vector<UINT_PTR> records;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COPYDATA && lParam) records.push_back(reinterpret_cast<const COPYDATASTRUCT*>(lParam)->dwData);
        return CViewerDlg::WindowProc(message, wParam, lParam);
    }
    std::tm LocalTime() const override {
        std::tm t{};
        t.tm_mday = 9;
        t.tm_hour = 10;
        t.tm_min = 5;
        return t;
    }
};

class RecordingEndToEnd : public ::testing::TestWithParam<bool> {
protected:
    // One runtime folder for the suite: this process's message hub, through
    // which the converter finds the window, keeps the folder it started in.
    static void SetUpTestSuite() { suiteEnv = std::make_unique<kivo::test::TempEnvironment>(); }
    static void TearDownTestSuite() { suiteEnv.reset(); }
    void SetUp() override {
        ASSERT_TRUE(m_install.Prepare(suiteEnv->Root() + (GetParam() ? "/WithSound" : "/PictureOnly")));
        m_root = m_install.Root();
        // The real converter in the install root's Bin; it finds its skin beside its build.
        fs::create_symlink(MPEGPACK_PATH, m_root + "/Bin/MpegPack");
        m_scopedDialogs = std::make_unique<ScopedDialogProvider>(std::make_unique<ScriptedDialogs>());
        auto shell = std::make_unique<ChildProcessShell>();
        m_shell = shell.get();
        m_previousShell = SetShellProvider(std::move(shell));
    }
    void TearDown() override {
        m_viewer.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetShellProvider(std::move(m_previousShell));  // ends the converter
        m_scopedDialogs.reset();
    }

    static inline std::unique_ptr<kivo::test::TempEnvironment> suiteEnv;
    kivo::test::ViewerInstall m_install;
    std::string m_root;
    std::unique_ptr<ScopedDialogProvider> m_scopedDialogs;
    ChildProcessShell* m_shell = nullptr;
    std::unique_ptr<ShellProvider> m_previousShell;
    std::unique_ptr<RecordingViewer> m_viewer;
};

// Five seconds at the test camera's 30 frames a second; the count follows the
// time the recording really ran, with the tolerance of the capture tests.
constexpr int kSeconds = 5;
constexpr double kRate = 30;
constexpr double kFrameTolerance = 15;

TEST_P(RecordingEndToEnd, RecordButtonWritesTheAviAndTheConverterConvertsIt) {
    const bool sound = GetParam();
    m_viewer = std::make_unique<RecordingViewer>(m_install.Skin(), m_install.Own(), kivo::test::ViewerInstall::Settings(sound));
    ASSERT_TRUE(m_viewer->Create());
    m_viewer->SendMessage(WM_VIEWER_START);
    ASSERT_EQ(m_viewer->Capture().m_nPreviewing, 1);
    ASSERT_EQ(m_viewer->Capture().m_nAudioOn, sound ? 1 : 0);

    m_viewer->SendMessage(WM_STATIC_LBUTTONUP, IDC_RECORD, 0);
    ASSERT_EQ(m_viewer->Mode(), MODE_RECORDING);
    const auto started = std::chrono::steady_clock::now();
    QTest::qWait(kSeconds * 1000);  // the recording's length, not a wait for something to happen
    m_viewer->SendMessage(WM_STATIC_LBUTTONUP, IDC_RECORD, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_EQ(m_viewer->Mode(), MODE_PREVIEW);

    const std::string avi = m_root + "/Movie/Capture9105.avi";
    EXPECT_EQ(m_viewer->LastRecording(), avi);
    const FileInfo info = ReadBack(avi);
    ASSERT_TRUE(info.opened);
    EXPECT_NEAR(static_cast<double>(info.videoFrames), seconds * kRate, kFrameTolerance) << seconds << " s";
    EXPECT_EQ(info.sound, sound);

    m_viewer->SendMessage(WM_STATIC_LBUTTONUP, IDC_MPEG, 0);
    ASSERT_EQ(m_shell->started.size(), 1u);
    EXPECT_EQ(m_shell->started[0].program, m_root + "/Bin/MpegPack");
    EXPECT_EQ(m_shell->started[0].args,
              (std::vector<std::string>{avi, std::to_string(static_cast<long long>(m_viewer->GetSafeHwnd()))}));
    HWND pack = 0;
    ASSERT_TRUE(WaitUntil([&] { return (pack = FindWindow(kConvertCaption)) != 0; }));
    platform::SendMessage(pack, WM_STATIC_LBUTTONUP, kConvertButton, 0);
    ASSERT_TRUE(WaitUntil([&] { return !m_viewer->records.empty(); }));
    EXPECT_EQ(m_viewer->records, (std::vector<UINT_PTR>{kMpegDone}));
    EXPECT_GT(fs::file_size(m_root + "/Movie/Capture9105.mpg"), 0u);

    // The window still answers after the record.
    EXPECT_EQ(FindWindow(kViewerCaption), m_viewer->GetSafeHwnd());
    m_viewer->SendMessage(WM_STATIC_LBUTTONUP, IDC_LIVE, 0);
    EXPECT_EQ(m_viewer->Mode(), MODE_STOPPED);
}

INSTANTIATE_TEST_SUITE_P(Sound, RecordingEndToEnd, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "WithSound" : "PictureOnly"; });

}  // namespace
