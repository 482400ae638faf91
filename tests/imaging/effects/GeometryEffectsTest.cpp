// Effects that move pixels: Flip, Reverse and Rotate.
#include <gtest/gtest.h>

#include "EffectsTestSupport.h"
#include "imaging/effects/Effects.h"

namespace effects_test {
namespace {

namespace fx = imaging::effects;
using imaging::Pixels;

TEST(MirrorTest, FlipTurnsRowsOverAndReverseMirrorsColumns) {
    Pixels grey = Grey(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_TRUE(fx::Flip(grey));
    EXPECT_EQ(BytesOf(grey), (Bytes{7, 8, 9, 4, 5, 6, 1, 2, 3}));
    ASSERT_TRUE(fx::Reverse(grey));
    EXPECT_EQ(BytesOf(grey), (Bytes{9, 8, 7, 6, 5, 4, 3, 2, 1}));

    // Pixels keep their byte order when they move.
    Pixels colour = Colour(3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    ASSERT_TRUE(fx::Reverse(colour));
    EXPECT_EQ(BytesOf(colour), (Bytes{7, 8, 9, 4, 5, 6, 1, 2, 3, 17, 18, 19, 14, 15, 16, 11, 12, 13}));
    ASSERT_TRUE(fx::Flip(colour));
    EXPECT_EQ(BytesOf(colour), (Bytes{17, 18, 19, 14, 15, 16, 11, 12, 13, 7, 8, 9, 4, 5, 6, 1, 2, 3}));
}

struct TurnCase {
    int angle;
    int width;
    int height;
    Bytes levels;
};

// 1 2 3
// 4 5 6  turned by quarter turns, clockwise for positive angles.
TEST(RotateTest, QuarterTurnsMovePixelsExactly) {
    const TurnCase cases[] = {
        {9000, 2, 3, {4, 1, 5, 2, 6, 3}},
        {27000, 2, 3, {3, 6, 2, 5, 1, 4}},
        {-9000, 2, 3, {3, 6, 2, 5, 1, 4}},
        {18000, 3, 2, {6, 5, 4, 3, 2, 1}},
        {-18000, 3, 2, {6, 5, 4, 3, 2, 1}},
        {45000, 2, 3, {4, 1, 5, 2, 6, 3}},
        {36000, 3, 2, {1, 2, 3, 4, 5, 6}},
        {0, 3, 2, {1, 2, 3, 4, 5, 6}},
    };
    for (const TurnCase& c : cases) {
        Pixels grey = Grey(3, 2, {1, 2, 3, 4, 5, 6});
        ASSERT_TRUE(fx::Rotate(grey, c.angle, true, 0));
        EXPECT_EQ(grey.width, c.width) << c.angle;
        EXPECT_EQ(grey.height, c.height) << c.angle;
        EXPECT_EQ(grey.stride, Pixels::StrideFor(c.width, 8)) << c.angle;
        EXPECT_EQ(BytesOf(grey), c.levels) << c.angle;

        // The same turn on a colour picture with each pixel (v, v + 10, v + 20).
        Bytes in;
        for (int v = 1; v <= 6; ++v) in.insert(in.end(), {v, v + 10, v + 20});
        Bytes expected;
        for (int v : c.levels) expected.insert(expected.end(), {v, v + 10, v + 20});
        Pixels colour = Colour(3, 2, in);
        ASSERT_TRUE(fx::Rotate(colour, c.angle, true, 0));
        EXPECT_EQ(BytesOf(colour), expected) << c.angle;
    }
}

TEST(RotateTest, QuarterTurnWithoutResizeKeepsTheSizeAndFillsTheRest) {
    // The turned 2x3 picture is centred on the 3x2 one; its top row and the
    // right column fall outside or stay uncovered.
    Pixels grey = Grey(3, 2, {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(fx::Rotate(grey, 9000, false, 0x0000FF));  // red, as grey: 77
    EXPECT_EQ(grey.width, 3);
    EXPECT_EQ(grey.height, 2);
    EXPECT_EQ(BytesOf(grey), (Bytes{5, 2, 77, 6, 3, 77}));
}

TEST(RotateTest, FreeTurnWithResizeHoldsTheWholePictureAndFillsTheCorners) {
    const std::uint32_t fill = 0x004080FF;  // red 0xFF, green 0x80, blue 0x40
    Pixels colour = Filled(10, 10, 10, 20, 30);
    ASSERT_TRUE(fx::Rotate(colour, 4500, true, fill));
    EXPECT_EQ(colour.width, 15);  // 10 * sqrt(2) = 14.1
    EXPECT_EQ(colour.height, 15);
    for (const auto& [x, y] : {std::pair{0, 0}, {14, 0}, {0, 14}, {14, 14}}) {
        EXPECT_EQ(PixelAt(colour, x, y), (Bytes{0x40, 0x80, 0xFF})) << x << "," << y;
    }
    EXPECT_EQ(PixelAt(colour, 7, 7), (Bytes{10, 20, 30}));
    EXPECT_EQ(PixelAt(colour, 7, 1), (Bytes{10, 20, 30}));

    Pixels grey = Grey(10, 10, Bytes(100, 200));
    ASSERT_TRUE(fx::Rotate(grey, -4500, true, fill));
    EXPECT_EQ(grey.width, 15);
    EXPECT_EQ(PixelAt(grey, 0, 0), (Bytes{(29 * 0x40 + 150 * 0x80 + 77 * 0xFF + 128) >> 8}));
    EXPECT_EQ(PixelAt(grey, 7, 7), (Bytes{200}));
}

TEST(RotateTest, FreeTurnWithoutResizeSamplesBilinearly) {
    // A bright centre pixel on black, turned 45 degrees: the centre stays,
    // the pixel above it samples 0.29 of the way towards it in x and y.
    Pixels grey = Grey(3, 3, {0, 0, 0, 0, 200, 0, 0, 0, 0});
    ASSERT_TRUE(fx::Rotate(grey, 4500, false, 0));
    EXPECT_EQ(grey.width, 3);
    EXPECT_EQ(grey.height, 3);
    EXPECT_EQ(PixelAt(grey, 1, 1), (Bytes{200}));
    EXPECT_EQ(PixelAt(grey, 1, 0), (Bytes{17}));  // 200 * (74/256)^2, rounded
    EXPECT_EQ(PixelAt(grey, 0, 1), (Bytes{17}));
}

TEST(RotateTest, RefusesAResultOverTheSizeLimitAndKeepsThePicture) {
    Pixels wide = Pixels::Make(65535, 2, 8);
    ASSERT_FALSE(wide.IsEmpty());
    wide.Row(1)[7] = 9;
    const Pixels before = wide;
    EXPECT_FALSE(fx::Rotate(wide, 4500, true, 0));  // 46341 x 46341 pixels
    EXPECT_EQ(wide.width, 65535);
    EXPECT_EQ(wide.data, before.data);
    EXPECT_TRUE(fx::Rotate(wide, 4500, false, 0));
}

}  // namespace
}  // namespace effects_test
