/*
 * Tests the average byte difference between two pictures and the sum of absolute differences over
 * byte spans. Pictures filled with one value make the expected average simple arithmetic, while
 * random bytes put the sum beside a plain loop. The average is an integer rounded down, and
 * pictures that cannot be compared give no value instead of a number.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "viewer/surveillance/FrameDifference.h"

namespace {

// A width x height picture whose every pixel byte is value.
LBitmapBase Filled(int width, int height, std::uint8_t value) {
    imaging::Pixels pixels = imaging::Pixels::Make(width, height, 24);
    // Only the width * 3 pixel bytes are set here, not the padding that may follow them in a row.
    for (int y = 0; y < height; ++y) std::fill_n(pixels.Row(y), width * 3, value);
    LBitmapBase picture;
    picture.SetPixels(std::move(pixels));
    return picture;
}

TEST(FrameDifferenceTest, AverageOfFilledPictures) {
    struct Case { int width; int height; std::uint8_t a; std::uint8_t b; int average; };
    // The expected values count padding as equal in both pictures: 2 pixels give 6 * 255 / 8 =
    // 191, and 1 pixel gives 247 * 3 / 4 = 185. Widths 64 and 640 fill their rows without padding.
    const Case cases[] = {
        {64, 48, 90, 90, 0},     // equal frames
        {64, 48, 127, 129, 2},   // bytes read unsigned: no sign wrap around 128
        {64, 48, 129, 127, 2},
        {64, 48, 0, 255, 255},
        {64, 48, 255, 0, 255},
        {640, 480, 10, 21, 11},
        // 2 pixels: 6 bytes a row, 8 with the padding, which counts in the divisor.
        {2, 5, 0, 255, 6 * 255 / 8},
        {1, 1, 3, 250, 247 * 3 / 4},
    };
    // One object takes all the cases in turn, so a result must not depend on the size or values
    // compared before.
    CFrameDifference difference;
    for (const Case& c : cases) {
        LBitmapBase picture = Filled(c.width, c.height, c.a);
        LBitmapBase reference = Filled(c.width, c.height, c.b);
        EXPECT_EQ(difference.Average(picture, reference), c.average) << c.width << "x" << c.height << " " << int(c.a)
                                                                      << "/" << int(c.b);
        // Both pictures are closed again.
        EXPECT_EQ(picture.Release(), imaging::kErrorNotAccessed);
        EXPECT_EQ(reference.Release(), imaging::kErrorNotAccessed);
    }
}

TEST(FrameDifferenceTest, PicturesOfOtherSizesAreNotCompared) {
    CFrameDifference difference;
    LBitmapBase picture = Filled(64, 48, 0);
    struct Size { int width; int height; };
    // Equal byte counts are not enough: 32 x 96 has as many pixels as 64 x 48, and a 63 pixel row
    // of 189 bytes is padded to the same 192 as a 64 pixel row. Both argument orders must be
    // refused.
    for (const Size s : {Size{65, 48}, Size{64, 47}, Size{63, 48}, Size{32, 96}}) {
        LBitmapBase reference = Filled(s.width, s.height, 255);
        EXPECT_EQ(difference.Average(picture, reference), std::nullopt) << s.width << "x" << s.height;
        EXPECT_EQ(difference.Average(reference, picture), std::nullopt);
    }
    LBitmapBase empty;
    EXPECT_EQ(difference.Average(picture, empty), std::nullopt);
    EXPECT_EQ(difference.Average(empty, empty), std::nullopt);
}

TEST(FrameDifferenceTest, OneChangedRowCountsOverTheWholePicture) {
    LBitmapBase picture = Filled(100, 10, 50);
    LBitmapBase reference = Filled(100, 10, 50);
    imaging::Pixels pixels = picture.GetPixels();
    std::fill_n(pixels.Row(9), 300, std::uint8_t{250});  // 300 bytes differ by 200
    picture.SetPixels(std::move(pixels));
    CFrameDifference difference;
    // 60000 spread over all 3000 bytes gives 20, although the changed row alone differs by 200.
    EXPECT_EQ(difference.Average(picture, reference), 300 * 200 / (300 * 10));
}

// The vector sum beside a plain one, over lengths around its 16 and 32 byte
// steps and at unaligned starts.
TEST(FrameDifferenceTest, SumMatchesByteByByteAtEveryLengthAndAlignment) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::uint8_t> a(1200), b(1200);
    for (auto& v : a) v = static_cast<std::uint8_t>(random());
    for (auto& v : b) v = static_cast<std::uint8_t>(random());
    // Whatever address the vectors have, at most one of these offsets can fall on a 16 byte
    // boundary.
    for (const std::size_t offset : {0u, 1u, 3u}) {
        for (const std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 100u, 1024u, 1197u}) {
            std::uint64_t expected = 0;
            for (std::size_t i = 0; i < n; ++i) {
                // Widening to int first lets the difference go negative: 3 - 250 is -247 and
                // counts as 247.
                const int d = int(a[offset + i]) - int(b[offset + i]);
                expected += static_cast<std::uint64_t>(d < 0 ? -d : d);
            }
            const std::span<const std::uint8_t> sa(a.data() + offset, n);
            EXPECT_EQ(SumOfAbsoluteDifferences(sa, std::span<const std::uint8_t>(b.data() + offset, n)), expected)
                << "length " << n << " offset " << offset;
            // A longer second span is read only as far as the first.
            EXPECT_EQ(SumOfAbsoluteDifferences(sa, std::span<const std::uint8_t>(b.data() + offset, n + 2)),
                      expected);
        }
    }
}

}  // namespace
