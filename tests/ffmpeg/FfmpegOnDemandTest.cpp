#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/mathematics.h>
#include <libavutil/rational.h>
}

namespace {

bool Mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(library) != std::string::npos) return true;
    return false;
}

// One test, in this order: what the first calls do can be seen only once per process.
TEST(FfmpegOnDemandTest, LibrariesArriveWithTheFirstCallAndCallsPassThrough) {
    EXPECT_FALSE(Mapped("libavcodec.so")) << "FFmpeg was loaded at start";
    EXPECT_FALSE(Mapped("libavutil.so"));

    // First calls from several threads at once: each gets the real function.
    std::vector<const AVCodec*> found(4, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < found.size(); ++i)
        threads.emplace_back([&found, i] { found[i] = avcodec_find_decoder(AV_CODEC_ID_MJPEG); });
    for (std::thread& t : threads) t.join();
    ASSERT_NE(found[0], nullptr);
    for (const AVCodec* codec : found) EXPECT_EQ(codec, found[0]);
    EXPECT_EQ(std::string(avcodec_get_name(AV_CODEC_ID_MJPEG)), "mjpeg");
    EXPECT_TRUE(Mapped("libavcodec.so"));

    // A double in a vector register, a structure back in registers, structures passed by value.
    const AVRational rate = av_d2q(29.97, 100000);
    EXPECT_EQ(rate.num, 2997);
    EXPECT_EQ(rate.den, 100);
    EXPECT_EQ(av_rescale_q(1000, AVRational{1, 1000}, AVRational{1, 90000}), 90000);
    EXPECT_EQ(av_rescale_q(3, AVRational{1, 25}, AVRational{1, 50}), 6);
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    EXPECT_EQ(av_strerror(AVERROR(ENOENT), text, sizeof text), 0);
    EXPECT_STREQ(text, "No such file or directory");
}

}  // namespace
