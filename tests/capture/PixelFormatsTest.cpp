// The V4L2 path's picture helpers, which need no device: conversion of
// driver buffers into bottom-up BGR, and the resolution class of size lists.
#include <gtest/gtest.h>

#include <linux/videodev2.h>

#include "capture/PixelFormats.h"

using namespace capture;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct ConversionCase {
    const char* name;
    std::uint32_t fourcc;
    int width, height, stride;
    Bytes input;
    bool ok;
    Bytes expected;  // bottom-up BGR
};

class ConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, ConvertsOrRefuses) {
    const ConversionCase& c = GetParam();
    Bytes out{0xEE};
    const bool ok = ToBottomUpBgr(c.fourcc, c.input.empty() ? nullptr : c.input.data(), c.input.size(), c.width,
                                  c.height, c.stride, out);
    ASSERT_EQ(ok, c.ok);
    EXPECT_EQ(out, c.ok ? c.expected : Bytes{0xEE});  // a refusal leaves the output alone
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionTest,
    ::testing::Values(
        // Two rows of one pixel: the rows swap places.
        ConversionCase{"Bgr24RowsFlip", V4L2_PIX_FMT_BGR24, 1, 2, 3, {1, 2, 3, 4, 5, 6}, true, {4, 5, 6, 1, 2, 3}},
        ConversionCase{"Rgb24SwapsRedAndBlue", V4L2_PIX_FMT_RGB24, 2, 1, 6, {10, 20, 30, 40, 50, 60}, true,
                       {30, 20, 10, 60, 50, 40}},
        // Padding at the end of each driver row is skipped.
        ConversionCase{"PaddedRows", V4L2_PIX_FMT_BGR24, 1, 2, 4, {1, 2, 3, 99, 4, 5, 6}, true, {4, 5, 6, 1, 2, 3}},
        // Y 16 is black, Y 235 white, U = V = 128 grey axis.
        ConversionCase{"YuyvBlackAndWhite", V4L2_PIX_FMT_YUYV, 2, 1, 4, {16, 128, 235, 128}, true,
                       {0, 0, 0, 255, 255, 255}},
        // Pure red in BT.601: Y 81, U 90, V 240.
        ConversionCase{"YuyvRed", V4L2_PIX_FMT_YUYV, 2, 1, 4, {81, 90, 81, 240}, true, {0, 0, 255, 0, 0, 255}},
        ConversionCase{"ShortBuffer", V4L2_PIX_FMT_BGR24, 2, 2, 6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, false, {}},
        ConversionCase{"StrideBelowRow", V4L2_PIX_FMT_BGR24, 2, 1, 5, {1, 2, 3, 4, 5, 6}, false, {}},
        ConversionCase{"OddYuyvWidth", V4L2_PIX_FMT_YUYV, 1, 1, 2, {16, 128}, false, {}},
        ConversionCase{"UnknownFormat", V4L2_PIX_FMT_MJPEG, 1, 1, 3, {1, 2, 3}, false, {}},
        ConversionCase{"ZeroSize", V4L2_PIX_FMT_BGR24, 0, 1, 3, {1, 2, 3}, false, {}},
        ConversionCase{"NoData", V4L2_PIX_FMT_BGR24, 1, 1, 3, {}, false, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ConversionTest, YuyvNearWhiteClampsInsteadOfWrapping) {
    Bytes out;
    ASSERT_TRUE(ToBottomUpBgr(V4L2_PIX_FMT_YUYV, Bytes{255, 128, 255, 128}.data(), 4, 2, 1, 4, out));
    EXPECT_EQ(out, (Bytes{255, 255, 255, 255, 255, 255}));
}

struct ClassCase {
    const char* name;
    std::vector<FrameSize> sizes;
    int expected;
};

class ResolutionClassTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(ResolutionClassTest, FromOfferedSizes) { EXPECT_EQ(ResolutionClass(GetParam().sizes), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, ResolutionClassTest,
    ::testing::Values(ClassCase{"None", {}, 0}, ClassCase{"CifOnly", {{352, 288}, {176, 144}}, 0},
                      ClassCase{"LargerThanVgaButNoVga", {{1280, 720}, {80, 60}}, 0},
                      ClassCase{"Vga", {{640, 480}, {320, 240}, {160, 120}}, 1},
                      ClassCase{"VgaAndQqvga", {{1280, 720}, {640, 480}, {160, 120}}, 1},
                      ClassCase{"VgaAndTiny", {{640, 480}, {352, 288}, {128, 96}}, 2},
                      ClassCase{"VgaAndEightyBySixty", {{80, 60}, {640, 480}}, 2}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(StandardSizesTest, StepwiseRangeKeepsTheSizesThatFitTheSteps) {
    // 60 is not 16 plus a multiple of 8, so 80 x 60 is not offered.
    EXPECT_EQ(StandardSizesWithin({16, 16}, {1920, 1080}, {8, 8}),
              (std::vector<FrameSize>{{640, 480}, {352, 288}, {320, 240}, {176, 144}, {160, 120}, {128, 96}}));
    EXPECT_EQ(StandardSizesWithin({160, 120}, {352, 288}, {1, 1}),
              (std::vector<FrameSize>{{352, 288}, {320, 240}, {176, 144}, {160, 120}}));
    // Steps of 64 from 64 leave out 352 and 176 wide sizes.
    EXPECT_EQ(StandardSizesWithin({64, 48}, {640, 480}, {64, 48}),
              (std::vector<FrameSize>{{640, 480}, {320, 240}, {128, 96}}));
    EXPECT_EQ(ResolutionClass(StandardSizesWithin({16, 16}, {1920, 1080}, {8, 8})), 2);
}

}  // namespace
