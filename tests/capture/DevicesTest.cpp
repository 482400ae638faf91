// Pieces below the component that need no camera: the V4L2 camera facing
// something that is not a camera, and the AVI writer on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

extern "C" {
#include <libavformat/avformat.h>
}

#include "TempEnvironment.h"
#include "capture/AviRecorder.h"
#include "capture/V4l2Camera.h"

using namespace capture;

namespace {

TEST(V4l2CameraTest, SomethingThatIsNotACameraIsRefused) {
    for (const char* path : {"/dev/null", "/no/such/video0"}) {
        V4l2Camera camera(path);
        EXPECT_FALSE(camera.Start({320, 240}).has_value()) << path;
        Frame frame;
        EXPECT_EQ(camera.Read(frame), ReadResult::Lost) << path;
        EXPECT_TRUE(camera.Sizes().empty()) << path;
        EXPECT_TRUE(camera.Controls().empty()) << path;
        EXPECT_FALSE(camera.SetControl(0x00980900, 1)) << path;
    }
}

struct VideoCount {
    long packets = -1;     // with a picture, read through to the end
    std::int64_t last = -1;  // the last one's frame number
    std::int64_t declared = -1;  // the length the headers give
};

// Video packets with a picture in the file, and the last one's frame number.
VideoCount CountVideo(const std::string& path) {
    AVFormatContext* format = nullptr;
    VideoCount count;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return count;
    avformat_find_stream_info(format, nullptr);
    count.packets = 0;
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) count.declared = format->streams[i]->nb_frames;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        if (format->streams[packet->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && packet->size > 0) {
            ++count.packets;
            count.last = packet->pts;
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return count;
}

FramePtr Grey(int width, int height, std::int64_t timeUs) {
    auto frame = std::make_shared<Frame>();
    frame->width = width;
    frame->height = height;
    frame->bgr.assign(static_cast<std::size_t>(width * height * 3), 100);
    frame->timeUs = timeUs;
    return frame;
}

// Noise compresses worst: every packet is about as large as the picture.
FramePtr Noise(int width, int height, std::int64_t timeUs) {
    auto frame = std::make_shared<Frame>();
    frame->width = width;
    frame->height = height;
    frame->bgr.resize(static_cast<std::size_t>(width * height * 3));
    std::mt19937 random(static_cast<unsigned>(timeUs));
    for (auto& byte : frame->bgr) byte = static_cast<std::uint8_t>(random());
    frame->timeUs = timeUs;
    return frame;
}

TEST(AviRecorderTest, FramesKeepTheirPlaceInTimeAndOtherSizesAreIgnored) {
    kivo::test::TempEnvironment env;
    const std::string path = env.Root() + "/clip.avi";
    AviRecorder recorder;
    ASSERT_TRUE(recorder.Open(path, 64, 48, 30.0, false)) << recorder.Error();
    recorder.PushVideo(Grey(64, 48, 1'000'000));
    recorder.PushVideo(Grey(32, 24, 1'033'333));  // another size: ignored
    recorder.PushVideo(Grey(64, 48, 1'033'333));
    recorder.PushVideo(Grey(64, 48, 1'200'000));  // frames 2 to 5 were missed: this is frame 6
    recorder.Finish();
    recorder.Finish();  // a second Finish is harmless
    EXPECT_EQ(recorder.FramesWritten(), 3);
    // The missed frames repeat the picture before them, so the film is seven frames long.
    const VideoCount count = CountVideo(path);
    EXPECT_EQ(count.packets, 7);
    EXPECT_EQ(count.last, 6);
}

TEST(AviRecorderTest, RefusesWhatItCannotWrite) {
    kivo::test::TempEnvironment env;
    AviRecorder recorder;
    EXPECT_FALSE(recorder.Open(env.Root() + "/odd.avi", 63, 48, 30.0, false));
    EXPECT_FALSE(recorder.Error().empty());
    EXPECT_FALSE(recorder.Open(env.Root() + "/norate.avi", 64, 48, 0.0, false));
    EXPECT_FALSE(recorder.Open(env.Root() + "/no/such/folder/clip.avi", 64, 48, 30.0, true));
    EXPECT_FALSE(std::filesystem::exists(env.Root() + "/odd.avi"));
    recorder.PushVideo(Grey(64, 48, 0));  // nothing open: ignored
    recorder.Finish();
}

// Past 1 GB an AVI goes on in further RIFF parts with the extended index
// players expect; the whole recording must read back with its length. The
// bulk is repeats of a few noise pictures (a repeat is a copy of the last
// packet), so the test writes a large file without encoding one.
TEST(AviRecorderTest, ARecordingPastOneGigabyteReadsBackWhole) {
    kivo::test::TempEnvironment env;
    constexpr int kWidth = 1920, kHeight = 1080;
    constexpr double kFps = 30;
    constexpr std::int64_t kGapUs = 9'000'000;  // 270 frames per picture, below the repeat limit
    constexpr std::int64_t kFramesPerGap = 270;

    // One picture's packet size, to know how many pictures make the size.
    const std::string probe = env.Root() + "/probe.avi";
    {
        AviRecorder recorder;
        ASSERT_TRUE(recorder.Open(probe, kWidth, kHeight, kFps, false)) << recorder.Error();
        recorder.PushVideo(Noise(kWidth, kHeight, 0));
        ASSERT_TRUE(recorder.Finish());
    }
    const auto packetBytes = static_cast<std::int64_t>(std::filesystem::file_size(probe));
    const std::int64_t target = 1'250'000'000;  // past the first part's 1 GB
    const std::int64_t pictures = target / (packetBytes * kFramesPerGap) + 2;

    const std::string path = env.Root() + "/long.avi";
    AviRecorder recorder;
    ASSERT_TRUE(recorder.Open(path, kWidth, kHeight, kFps, false)) << recorder.Error();
    for (std::int64_t i = 0; i < pictures; ++i) recorder.PushVideo(Noise(kWidth, kHeight, i * kGapUs));
    ASSERT_TRUE(recorder.Finish()) << recorder.Error();
    ASSERT_EQ(recorder.FramesWritten(), pictures);
    ASSERT_GT(static_cast<std::int64_t>(std::filesystem::file_size(path)), target);

    const VideoCount count = CountVideo(path);
    const std::int64_t frames = (pictures - 1) * kFramesPerGap + 1;
    EXPECT_EQ(count.packets, frames);
    EXPECT_EQ(count.last, frames - 1);
    EXPECT_EQ(count.declared, frames);
}

}  // namespace
