// Pieces below the component that need no camera: the V4L2 camera facing
// something that is not a camera, and the AVI writer on its own.
#include <gtest/gtest.h>

#include <filesystem>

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

// Video packets with a picture in the file, and the last one's frame number.
std::pair<long, std::int64_t> VideoPackets(const std::string& path) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return {-1, -1};
    avformat_find_stream_info(format, nullptr);
    long count = 0;
    std::int64_t last = -1;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        if (format->streams[packet->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && packet->size > 0) {
            ++count;
            last = packet->pts;
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return {count, last};
}

FramePtr Grey(int width, int height, std::int64_t timeUs) {
    auto frame = std::make_shared<Frame>();
    frame->width = width;
    frame->height = height;
    frame->bgr.assign(static_cast<std::size_t>(width * height * 3), 100);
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
    const auto [count, last] = VideoPackets(path);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(last, 6);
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

}  // namespace
