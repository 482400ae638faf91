// Recordings: five seconds of the test camera written as AVI and read back
// with FFmpeg, with and without sound; a file that cannot be made; a camera
// lost while recording.
#include <QTest>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

extern "C" {
#include <libavformat/avformat.h>
}

#include "CaptureFixture.h"
#include "FileSizeLimit.h"
#include "capture/PreviewWidget.h"
#include "capture/TestFrameFeed.h"

using namespace capture;
using namespace capture::test;

namespace {

struct FileInfo {
    bool opened = false;
    AVCodecID video = AV_CODEC_ID_NONE;
    int width = 0, height = 0;
    long videoFrames = 0;
    long declaredFrames = 0;  // the header's count: 0 when the file was never finished
    AVCodecID sound = AV_CODEC_ID_NONE;
    double soundSeconds = 0;
};

FileInfo ReadBack(const std::string& path) {
    FileInfo info;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return info;
    info.opened = avformat_find_stream_info(format, nullptr) >= 0;
    int videoIndex = -1, soundIndex = -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* p = format->streams[i]->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
            videoIndex = static_cast<int>(i);
            info.video = p->codec_id;
            info.width = p->width;
            info.height = p->height;
            info.declaredFrames = static_cast<long>(format->streams[i]->nb_frames);
        } else if (p->codec_type == AVMEDIA_TYPE_AUDIO) {
            soundIndex = static_cast<int>(i);
            info.sound = p->codec_id;
        }
    }
    long soundSamples = 0;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == videoIndex) ++info.videoFrames;
        if (packet->stream_index == soundIndex) soundSamples += packet->size / 2;  // mono 16-bit
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    info.soundSeconds = static_cast<double>(soundSamples) / 44100.0;
    avformat_close_input(&format);
    return info;
}

class RecordingTest : public CaptureFixture, public ::testing::WithParamInterface<bool> {};

// Five seconds at 30 frames a second. The file's length follows the clock, so
// the expected count comes from the time the recording really ran (longer on
// a loaded machine or under a sanitizer); the tolerance covers the start and
// stop falling between frames and the first frame's delay.
constexpr int kSeconds = 5;
constexpr double kRate = 30;
constexpr double kFrameTolerance = 15;

TEST_P(RecordingTest, FiveSecondsReadBackWithTheExpectedFramesAndSound) {
    const bool sound = GetParam();
    CaptureSettings settings;
    settings.testSound = sound;
    StartTestCamera(settings);
    cap->GetDefaultAudioCapture(&cap->m_strAudioFilter, cap->m_nAudioAvailable);
    cap->m_nAudioOn = sound ? 1 : 0;
    const std::string path = env.Root() + "/Capture9105.avi";
    std::ofstream(path) << "an older file of the same name";

    cap->ClearGraphs();
    ASSERT_EQ(cap->InitCaptureGraph(path, TestCameraIndex()), 0);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(cap->m_nPreviewing, 1);
    auto* preview = window.Widget()->findChild<PreviewWidget*>();
    ASSERT_NE(preview, nullptr);
    const long long shownBefore = preview->FramesShown();
    QTest::qWait(kSeconds * 1000);  // the recording's length, not a wait for something to happen
    // A still picture can be grabbed while recording.
    EXPECT_EQ(Grab().size(), 320u * 240 * 3);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    cap->ClearGraphs();

    window.Widget()->repaint();
    EXPECT_GT(preview->FramesShown(), shownBefore);  // the live picture went on meanwhile
    const FileInfo info = ReadBack(path);
    ASSERT_TRUE(info.opened);
    EXPECT_EQ(info.video, AV_CODEC_ID_MJPEG);
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    EXPECT_NEAR(static_cast<double>(info.videoFrames), seconds * kRate, kFrameTolerance) << seconds << " s";
    if (sound) {
        EXPECT_EQ(info.sound, AV_CODEC_ID_PCM_S16LE);
        EXPECT_NEAR(info.soundSeconds, seconds, 0.5);
    } else {
        EXPECT_EQ(info.sound, AV_CODEC_ID_NONE);
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, RecordingTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "WithSound" : "PictureOnly"; });

using RecordingFailureTest = CaptureFixture;

TEST_F(RecordingFailureTest, AFileThatCannotBeMadeFails) {
    StartTestCamera();
    // A path below a plain file fails whoever runs the test, root included.
    const std::string blocker = env.Root() + "/plain-file";
    std::ofstream(blocker) << "x";
    cap->ClearGraphs();
    EXPECT_NE(cap->InitCaptureGraph(blocker + "/clip.avi", TestCameraIndex()), 0);
    EXPECT_EQ(cap->m_nPreviewing, 0);
    // The viewer brings the picture back after a failed start.
    EXPECT_EQ(cap->InitStillGraph(TestCameraIndex()), 0);
    EXPECT_FALSE(Grab().empty());
}

TEST_F(RecordingFailureTest, ACameraLostWhileRecordingLeavesAFinishedFile) {
    StartTestCamera();
    const std::string path = env.Root() + "/lost.avi";
    cap->ClearGraphs();
    ASSERT_EQ(cap->InitCaptureGraph(path, TestCameraIndex()), 0);
    ASSERT_FALSE(Grab().empty());
    ASSERT_FALSE(Grab().empty());
    TestFrameFeed::Get().Unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cap->m_nPreviewing == 0; }, kWaitMs));
    const FileInfo info = ReadBack(path);
    ASSERT_TRUE(info.opened);
    EXPECT_GE(info.videoFrames, 2);
    EXPECT_EQ(info.declaredFrames, info.videoFrames);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.recordingsStopped.empty(); }, kWaitMs));
    EXPECT_EQ(window.recordingsStopped, std::vector<platform::WPARAM>{CCapStuffp::kStoppedCameraLost});
    cap->ClearGraphs();
}

// What a crash leaves is the file as it is on disk at that moment: a copy
// taken while recording must read with its length, short of at most the
// last half second.
TEST_F(RecordingFailureTest, AnUnfinishedRecordingReadsWithItsLength) {
    StartTestCamera();
    const std::string path = env.Root() + "/running.avi";
    cap->ClearGraphs();
    ASSERT_EQ(cap->InitCaptureGraph(path, TestCameraIndex()), 0);
    QTest::qWait(2000);  // the recording's length before the "crash"
    // A crash leaves the file exactly as the page cache holds it. A copy is
    // only as good a snapshot when it reads the header first and then on to
    // the end: copy_file stops at the size it saw when it began, so a
    // checkpoint landing during the copy would declare frames cut off.
    const std::string copy = env.Root() + "/crashed.avi";
    {
        std::ifstream in(path, std::ios::binary);
        std::ofstream out(copy, std::ios::binary);
        out << in.rdbuf();
        ASSERT_TRUE(out.good());
    }
    cap->ClearGraphs();
    const FileInfo info = ReadBack(copy);
    ASSERT_TRUE(info.opened);
    EXPECT_GT(info.declaredFrames, 0);
    EXPECT_LE(info.declaredFrames, info.videoFrames);
    EXPECT_LE(info.videoFrames - info.declaredFrames, static_cast<long>(kRate / 2) + 1);
}

// Records into `folder` until it is full: the recording must stop by itself,
// say so, and leave a file whose header and index hold every frame written.
class FullDiskTest : public CaptureFixture {
protected:
    void RecordUntilFull(const std::string& folder, std::uintmax_t room) {
        StartTestCamera();
        const std::string path = folder + "/full.avi";
        cap->ClearGraphs();
        ASSERT_EQ(cap->InitCaptureGraph(path, TestCameraIndex()), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.recordingsStopped.empty(); }, 60000));
        EXPECT_EQ(window.recordingsStopped, std::vector<platform::WPARAM>{CCapStuffp::kStoppedDiskFull});
        const FileInfo info = ReadBack(path);
        ASSERT_TRUE(info.opened);
        EXPECT_GE(info.videoFrames, 2);
        EXPECT_EQ(info.declaredFrames, info.videoFrames);
        EXPECT_LE(std::filesystem::file_size(path), room);
        cap->ClearGraphs();
    }
    static constexpr std::uintmax_t kRoom = 1024 * 1024;
};

TEST_F(FullDiskTest, AFileSizeLimitStopsTheRecordingWithAFinishedFile) {
    kivo::test::FileSizeLimit limit(kRoom);
    ASSERT_TRUE(limit.Set());
    RecordUntilFull(env.Root(), kRoom);
}

TEST_F(FullDiskTest, ASmallFileSystemStopsTheRecordingWithAFinishedFile) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    const std::string folder = env.Root() + "/small";
    std::filesystem::create_directory(folder);
    const std::string size = "size=" + std::to_string(kRoom);
    if (mount("kivo-test", folder.c_str(), "tmpfs", 0, size.c_str()) != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    RecordUntilFull(folder, kRoom);
    umount2(folder.c_str(), MNT_DETACH);
}

}  // namespace
