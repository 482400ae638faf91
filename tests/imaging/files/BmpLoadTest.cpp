// Every BMP depth and header kind we read, from small hand-built files.
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "imaging/ErrorCodes.h"
#include "imaging/codecs/BmpCodec.h"
#include "imaging/codecs/PictureFile.h"

using namespace kivo::test;
using imaging::Pixels;

namespace {

constexpr std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF;

struct DepthCase {
    const char* name;
    BmpFile file;
    int width;
    int bitsPerPixel;                   // of the loaded picture
    std::vector<std::uint32_t> pixels;  // top-down, 0xRRGGBB
};

BmpFile Make(std::uint16_t bits, std::uint32_t compression, std::vector<std::uint32_t> palette, Bytes data,
             std::int32_t width = 2, std::int32_t height = 2) {
    BmpFile f;
    f.width = width;
    f.height = height;
    f.bitCount = bits;
    f.compression = compression;
    f.palette = std::move(palette);
    f.coloursUsed = static_cast<std::uint32_t>(f.palette.size() == 256 ? 0 : f.palette.size());
    f.data = std::move(data);
    return f;
}

BmpFile WithMasks(BmpFile f, std::vector<std::uint32_t> masks, std::uint32_t infoSize = 40) {
    f.masks = std::move(masks);
    f.infoSize = infoSize;
    return f;
}

BmpFile WithInfoSize(BmpFile f, std::uint32_t infoSize) {
    f.infoSize = infoSize;
    return f;
}

std::vector<std::uint32_t> GreyRamp() {
    std::vector<std::uint32_t> ramp;
    for (std::uint32_t i = 0; i < 256; ++i) ramp.push_back(i * 0x010101u);
    return ramp;
}

const Bytes kRgb24{0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0,   // bottom: blue, white
                   0, 0, 0xFF, 0, 0xFF, 0, 0, 0};        // top: red, green

std::vector<DepthCase> Cases() {
    return {
        {"1 bit", Make(1, 0, {R, B}, {0x80, 0, 0, 0, 0x40, 0, 0, 0}), 2, 24, {R, B, B, R}},
        {"4 bits", Make(4, 0, {R, G, B, W}, {0x23, 0, 0, 0, 0x01, 0, 0, 0}), 2, 24, {R, G, B, W}},
        {"8 bits", Make(8, 0, {R, G, B, W}, {1, 2, 0, 0, 3, 0, 0, 0}), 2, 24, {W, R, G, B}},
        {"8 bits grey palette", Make(8, 0, GreyRamp(), {30, 40, 0, 0, 10, 20, 0, 0}), 2, 8,
         {0x0A0A0A, 0x141414, 0x1E1E1E, 0x282828}},
        {"16 bits 5-5-5", Make(16, 0, {}, {0x1F, 0, 0xFF, 0x7F, 0, 0x7C, 0xE0, 0x03}), 2, 24, {R, G, B, W}},
        {"16 bits 5-6-5 fields", WithMasks(Make(16, 3, {}, {0x1F, 0, 0x10, 0x84, 0, 0xF8, 0xE0, 0x07}),
                                           {0xF800, 0x07E0, 0x001F}),
         2, 24, {R, G, B, 0x848284}},
        {"24 bits", Make(24, 0, {}, kRgb24), 2, 24, {R, G, B, W}},
        {"24 bits top-down", Make(24, 0, {}, {0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0}, 2, -2),
         2, 24, {R, G, B, W}},
        {"32 bits", Make(32, 0, {}, {0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0}), 2, 24,
         {R, G, B, W}},
        {"32 bits fields", WithMasks(Make(32, 3, {}, {0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0}),
                                     {0xFF000000, 0x00FF0000, 0x0000FF00}),
         2, 24, {R, G, B, W}},
        {"RLE8 runs", Make(8, 1, {R, G, B, W}, {1, 2, 1, 3, 0, 0, 2, 0, 0, 1}), 2, 24, {R, R, B, W}},
        {"RLE8 literal", Make(8, 1, {R, G, B, W}, {0, 3, 0, 1, 2, 0, 0, 1}, 3, 1), 3, 24, {R, G, B}},
        {"RLE8 move", Make(8, 1, {R, G, B, W}, {0, 2, 1, 1, 1, 3, 0, 1}), 2, 24, {R, W, R, R}},
        {"RLE4", Make(4, 2, {R, G, B, W}, {2, 0x23, 0, 0, 2, 0x01, 0, 1}), 2, 24, {R, G, B, W}},
        {"core header", WithInfoSize(Make(24, 0, {}, kRgb24), 12), 2, 24, {R, G, B, W}},
        {"108-byte header", WithInfoSize(Make(24, 0, {}, kRgb24), 108), 2, 24, {R, G, B, W}},
        {"124-byte header with fields", WithMasks(Make(16, 3, {}, {0x1F, 0, 0x10, 0x84, 0, 0xF8, 0xE0, 0x07}),
                                                  {0xF800, 0x07E0, 0x001F}, 124),
         2, 24, {R, G, B, 0x848284}},
    };
}

}  // namespace

TEST(BmpLoadTest, EveryDepthGivesTheSamePixels) {
    for (const DepthCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Bytes file = c.file.Build();
        Pixels p;
        ASSERT_EQ(imaging::codecs::DecodePicture(file, {}, p), imaging::kSuccess);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.bitsPerPixel, c.bitsPerPixel);
        EXPECT_EQ(AllRgb(p), c.pixels);
    }
}

TEST(BmpLoadTest, AskingFor24BitsWidensGreyPalettes) {
    Pixels p;
    const Bytes file = Make(8, 0, GreyRamp(), {30, 40, 0, 0, 10, 20, 0, 0}).Build();
    ASSERT_EQ(imaging::codecs::DecodeBmp(file, {24, imaging::kMaxPixels}, p), imaging::kSuccess);
    EXPECT_EQ(p.bitsPerPixel, 24);
    EXPECT_EQ(Rgb(p, 0, 0), 0x0A0A0Au);
}

TEST(BmpLoadTest, LastRowMayLackItsPadding) {
    BmpFile f = Make(24, 0, {}, kRgb24);
    f.data.resize(f.data.size() - 2);
    Pixels p;
    ASSERT_EQ(imaging::codecs::DecodeBmp(f.Build(), {}, p), imaging::kSuccess);
    EXPECT_EQ(AllRgb(p), (std::vector<std::uint32_t>{R, G, B, W}));
}
