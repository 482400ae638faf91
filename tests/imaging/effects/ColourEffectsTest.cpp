// Effects that change each pixel on its own: Invert, ChangeIntensity,
// ChangeContrast, ChangeHue, GrayScale8 and IsGrayScale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>

#include "EffectsTestSupport.h"
#include "imaging/effects/Effects.h"
#include "imaging/effects/PixelRows.h"

namespace effects_test {
namespace {

namespace fx = imaging::effects;
using imaging::Pixels;

TEST(InvertTest, TurnsEveryByteAroundOnBothDepths) {
    Pixels colour = Colour(2, 1, {0, 1, 128, 200, 254, 255});
    ASSERT_TRUE(fx::Invert(colour));
    EXPECT_EQ(BytesOf(colour), (Bytes{255, 254, 127, 55, 1, 0}));

    Pixels grey = Grey(3, 1, {0, 100, 255});
    ASSERT_TRUE(fx::Invert(grey));
    EXPECT_EQ(BytesOf(grey), (Bytes{255, 155, 0}));
}

struct LevelCase {
    int parameter;
    Bytes in;
    Bytes out;
};

// ChangeIntensity adds change * 255 / 1000, rounded, and clamps.
TEST(ChangeIntensityTest, AddsAScaledShiftAndClamps) {
    const LevelCase cases[] = {
        {0, {0, 100, 255}, {0, 100, 255}},
        {500, {0, 100, 200}, {128, 228, 255}},
        {-500, {0, 100, 200}, {0, 0, 72}},
        {1000, {0, 1, 200}, {255, 255, 255}},
        {-1000, {255, 254, 20}, {0, 0, 0}},
        {4, {10, 10, 10}, {11, 11, 11}},  // 1.02 rounds to 1
        {9999, {0, 50, 90}, {255, 255, 255}},
    };
    for (const LevelCase& c : cases) {
        Pixels grey = Grey(3, 1, c.in);
        ASSERT_TRUE(fx::ChangeIntensity(grey, c.parameter));
        EXPECT_EQ(BytesOf(grey), c.out) << "grey, change " << c.parameter;
        Pixels colour = Colour(1, 1, c.in);
        ASSERT_TRUE(fx::ChangeIntensity(colour, c.parameter));
        EXPECT_EQ(BytesOf(colour), c.out) << "colour, change " << c.parameter;
    }
}

// Rows long enough for the 16-byte path, against the definition.
TEST(ChangeIntensityTest, LongRowsFollowTheSameRule) {
    for (int change : {-1000, -300, 300, 1000}) {
        const Pixels source = Textured(37, 3, 24);
        Pixels p = source;
        ASSERT_TRUE(fx::ChangeIntensity(p, change));
        const int shift = (change * 255 + (change < 0 ? -500 : 500)) / 1000;
        const Bytes before = BytesOf(source);
        const Bytes after = BytesOf(p);
        for (std::size_t i = 0; i < before.size(); ++i) {
            ASSERT_EQ(after[i], std::clamp(before[i] + shift, 0, 255)) << "change " << change << " byte " << i;
        }
    }
}

// ChangeContrast scales the distance from 128: by (1000 + c) / 1000 below 0,
// by 1000 / (1000 - c) above, at most 255 times.
TEST(ChangeContrastTest, ScalesAroundMiddleGrey) {
    const LevelCase cases[] = {
        {0, {0, 100, 255}, {0, 100, 255}},
        {-1000, {0, 127, 255}, {128, 128, 128}},
        {-500, {200, 128, 0}, {164, 128, 64}},
        {500, {100, 150, 20}, {72, 172, 0}},
        {1000, {127, 128, 129}, {0, 128, 255}},
        {-2500, {0, 50, 255}, {128, 128, 128}},
        {2500, {127, 128, 129}, {0, 128, 255}},
    };
    for (const LevelCase& c : cases) {
        Pixels grey = Grey(3, 1, c.in);
        ASSERT_TRUE(fx::ChangeContrast(grey, c.parameter));
        EXPECT_EQ(BytesOf(grey), c.out) << "grey, change " << c.parameter;
        Pixels colour = Colour(1, 1, c.in);
        ASSERT_TRUE(fx::ChangeContrast(colour, c.parameter));
        EXPECT_EQ(BytesOf(colour), c.out) << "colour, change " << c.parameter;
    }
}

// Pixels as blue, green, red.
TEST(ChangeHueTest, TurnsTheColourWheelAndKeepsGreys) {
    const LevelCase cases[] = {
        {120, {0, 0, 255}, {0, 255, 0}},       // red to green
        {-120, {0, 0, 255}, {255, 0, 0}},      // red to blue
        {240, {0, 0, 255}, {255, 0, 0}},
        {60, {0, 0, 255}, {0, 255, 255}},      // red to yellow
        {30, {0, 0, 255}, {0, 128, 255}},      // half-way to yellow
        {120, {40, 200, 120}, {200, 120, 40}}, // a third of the wheel moves the channels round
        {480, {0, 0, 255}, {0, 255, 0}},       // wraps
        {-360, {40, 200, 120}, {40, 200, 120}},
        {360, {40, 200, 120}, {40, 200, 120}},
        {77, {90, 90, 90}, {90, 90, 90}},
        {77, {0, 0, 0}, {0, 0, 0}},
        {77, {255, 255, 255}, {255, 255, 255}},
    };
    for (const LevelCase& c : cases) {
        Pixels p = Colour(1, 1, c.in);
        ASSERT_TRUE(fx::ChangeHue(p, c.parameter));
        EXPECT_EQ(BytesOf(p), c.out) << "angle " << c.parameter;
    }
}

TEST(ChangeHueTest, LeavesGreyPicturesAsTheyAre) {
    Pixels grey = Grey(3, 1, {0, 70, 255});
    ASSERT_TRUE(fx::ChangeHue(grey, 90));
    EXPECT_EQ(BytesOf(grey), (Bytes{0, 70, 255}));
}

TEST(GrayScale8Test, UsesIntegerLumaWeights) {
    // (29 B + 150 G + 77 R + 128) / 256
    Pixels p = Colour(3, 2, {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 0, 100, 100, 100});
    ASSERT_TRUE(fx::GrayScale8(p));
    EXPECT_EQ(p.bitsPerPixel, 8);
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 2);
    EXPECT_EQ(p.stride, 4);
    EXPECT_EQ(p.data.size(), 8u);
    EXPECT_EQ(BytesOf(p), (Bytes{77, 149, 29, 255, 0, 100}));
    EXPECT_TRUE(fx::IsGrayScale(p));

    ASSERT_TRUE(fx::GrayScale8(p));
    EXPECT_EQ(BytesOf(p), (Bytes{77, 149, 29, 255, 0, 100}));
}

// The grey rows are written over the colour rows of the same memory, by
// several threads at once: every row layout must give each pixel's luma,
// the grey stride and zero padding.
TEST(GrayScale8Test, ConvertsEveryRowLayoutInItsOwnMemory) {
    struct Case {
        int width;
        int height;
        int stride;  // 0: the usual one
        int threads;
    };
    const Case cases[] = {
        {1, 50, 0, 3},      // each grey row covers its own colour row
        {1, 9, 3, 2},       // rows of 3 bytes: the grey stride (4) is the longer
        {2, 40, 0, 4},      {3, 33, 0, 2},     {4, 1, 0, 2},     {1, 1, 0, 1},
        {5, 20, 21, 3},     // a stride that is no multiple of 4
        {2000, 300, 0, 2},  // many claims of a few rows for each thread
        {2001, 101, 6020, 5},
        {700, 90, 0, 1},
    };
    std::mt19937 random(11);
    for (const Case& c : cases) {
        Pixels p;
        p.width = c.width;
        p.height = c.height;
        p.stride = c.stride != 0 ? c.stride : Pixels::StrideFor(c.width, 24);
        p.data.resize(static_cast<std::size_t>(p.stride) * static_cast<std::size_t>(p.height));
        for (std::uint8_t& byte : p.data) byte = static_cast<std::uint8_t>(random() & 0xFF);
        const Pixels before = p;
        {
            ScopedThreadPolicy threads({c.threads, 1});
            ASSERT_TRUE(fx::GrayScale8(p)) << c.width << "x" << c.height;
        }
        const int greyStride = Pixels::StrideFor(c.width, 8);
        ASSERT_EQ(p.bitsPerPixel, 8);
        ASSERT_EQ(p.stride, greyStride);
        ASSERT_EQ(p.data.size(), static_cast<std::size_t>(greyStride) * static_cast<std::size_t>(c.height));
        for (int y = 0; y < c.height; ++y) {
            const std::uint8_t* colour = before.Row(y);
            for (int x = 0; x < c.width; ++x) {
                ASSERT_EQ(p.Row(y)[x], fx::detail::Luma(colour[3 * x], colour[3 * x + 1], colour[3 * x + 2]))
                    << c.width << "x" << c.height << " stride " << before.stride << ", pixel " << x << ", " << y;
            }
            for (int x = c.width; x < greyStride; ++x) ASSERT_EQ(p.Row(y)[x], 0) << c.width << ", row " << y;
        }
    }
}

TEST(IsGrayScaleTest, GoesByTheDepthNotTheContent) {
    EXPECT_TRUE(fx::IsGrayScale(Grey(1, 1, {10})));
    EXPECT_FALSE(fx::IsGrayScale(Colour(1, 1, {10, 10, 10})));
    EXPECT_FALSE(fx::IsGrayScale(Pixels{}));
}

}  // namespace
}  // namespace effects_test
