// Pictures decoded reduced for thumbnails: JPEG at a DCT scale, BMP and PNG
// in full and then reduced; aspect kept, never enlarged.
#include <gtest/gtest.h>

#include "imaging/ErrorCodes.h"
#include "imaging/codecs/BmpCodec.h"
#include "imaging/codecs/JpegCodec.h"
#include "imaging/codecs/PictureFile.h"
#include "imaging/codecs/Reduce.h"

using namespace imaging;

namespace {

Pixels Grey(int width, int height, std::uint8_t level) {
    Pixels pixels = Pixels::Make(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x) pixels.Row(y)[x] = level;
    return pixels;
}

TEST(ReducedDecodeTest, JpegUsesTheSmallestScaleThatCoversTheBox) {
    std::vector<std::uint8_t> jpeg;
    ASSERT_EQ(codecs::EncodeJpeg(Grey(1600, 1200, 128), 90, jpeg), kSuccess);
    // 1/8 gives 200 x 150, which covers 128 x 96; 1/16 does not exist.
    Pixels scaled;
    ASSERT_EQ(codecs::DecodeJpegScaled(jpeg, 128, 128, codecs::DecodeOptions{}, scaled), kSuccess);
    EXPECT_EQ(scaled.width, 200);
    EXPECT_EQ(scaled.height, 150);
    // A box near the full size needs the full decode.
    ASSERT_EQ(codecs::DecodeJpegScaled(jpeg, 1500, 1500, codecs::DecodeOptions{}, scaled), kSuccess);
    EXPECT_EQ(scaled.width, 1600);
}

TEST(ReducedDecodeTest, EveryFormatComesOutFittedIntoTheBox) {
    std::vector<std::uint8_t> jpeg;
    ASSERT_EQ(codecs::EncodeJpeg(Grey(1000, 500, 200), 90, jpeg), kSuccess);
    Pixels out;
    ASSERT_EQ(codecs::DecodePictureReduced(jpeg, 128, 128, codecs::DecodeOptions{}, out), kSuccess);
    EXPECT_EQ(out.width, 128);
    EXPECT_EQ(out.height, 64);
    EXPECT_NEAR(out.Row(32)[64 * 3], 200, 3) << "area mean of a flat picture stays flat";

    // BMP, decoded in full; a small picture is not enlarged.
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(codecs::EncodeBmp(Grey(40, 30, 90), 24, bytes), kSuccess);
    ASSERT_EQ(codecs::DecodePictureReduced(bytes, 128, 128, codecs::DecodeOptions{}, out), kSuccess);
    EXPECT_EQ(out.width, 40);
    EXPECT_EQ(out.height, 30);

    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(codecs::DecodePictureReduced(text, 128, 128, codecs::DecodeOptions{}, out), kErrorFormat);
}

TEST(ReducedDecodeTest, FitKeepsTheAspectAndAtLeastOnePixel) {
    struct Case {
        int width, height, boxWidth, boxHeight, fitWidth, fitHeight;
    } const cases[] = {
        {4000, 3000, 128, 128, 128, 96}, {3000, 4000, 128, 128, 96, 128}, {64, 48, 128, 128, 64, 48},
        {10000, 10, 128, 128, 128, 1},   {129, 129, 128, 128, 128, 128},
    };
    for (const Case& c : cases) {
        const codecs::FitSize fit = codecs::FitInto(c.width, c.height, c.boxWidth, c.boxHeight);
        EXPECT_EQ(fit.width, c.fitWidth) << c.width << "x" << c.height;
        EXPECT_EQ(fit.height, c.fitHeight) << c.width << "x" << c.height;
    }
}

}  // namespace
