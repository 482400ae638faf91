// The vectorised row loops against plain per-pixel rules, on widths that
// leave every length of tail after the vector steps, and Rotate's reuse of
// picture memory between calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "EffectsTestSupport.h"
#include "imaging/effects/Effects.h"
#include "imaging/effects/PixelRows.h"
#include "imaging/effects/RowKernels.h"
#include "imaging/effects/SpareMemory.h"
#include "imaging/effects/VectorLevel.h"

namespace effects_test {
namespace {

namespace fx = imaging::effects;
using imaging::Pixels;

// The limit the test runs under (KIVO_VECTOR_LIMIT) is the newest set in
// use whenever the processor has it, so each run really takes its path.
TEST(VectorLevelTest, TheLimitChoosesThePath) {
    using fx::detail::VectorSet;
    const char* text = std::getenv("KIVO_VECTOR_LIMIT");
    if (!text) GTEST_SKIP() << "no limit set";
    const std::pair<std::string, VectorSet> names[] = {{"sse2", VectorSet::Sse2},
                                                       {"ssse3", VectorSet::Ssse3},
                                                       {"sse4.1", VectorSet::Sse41},
                                                       {"avx2", VectorSet::Avx2},
                                                       {"avx512", VectorSet::Avx512}};
    const auto named = std::find_if(std::begin(names), std::end(names), [&](const auto& n) { return n.first == text; });
    ASSERT_NE(named, std::end(names)) << text;
    EXPECT_LE(fx::detail::NewestInUse(), named->second);
    if (fx::detail::CanUse(named->second)) {
        EXPECT_EQ(fx::detail::NewestInUse(), named->second);
    }
    for (const auto& [name, set] : names) {
        if (set > named->second) {
            EXPECT_FALSE(fx::detail::CanUse(set)) << name;
        }
    }
}

Pixels Random(int width, int height, int bitsPerPixel, std::uint32_t seed) {
    Pixels p = Pixels::Make(width, height, bitsPerPixel);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < width * p.BytesPerPixel(); ++i) p.Row(y)[i] = static_cast<std::uint8_t>(random() & 0xFF);
    }
    return p;
}

int Clamp(int v) { return std::clamp(v, 0, 255); }

// Pixel x of row y of the picture as it was, edges repeated.
int At(const Pixels& p, int x, int y, int channel) {
    x = std::clamp(x, 0, p.width - 1);
    y = std::clamp(y, 0, p.height - 1);
    return p.Row(y)[x * p.BytesPerPixel() + channel];
}

TEST(VectorKernelsTest, ReverseRowMatchesPixelByPixel) {
    for (int bytes : {1, 3}) {
        for (int width = 1; width <= 90; ++width) {
            Pixels row = Random(width, 1, bytes * 8, static_cast<std::uint32_t>(width));
            const Pixels before = row;
            fx::detail::ReverseRow(row.Row(0), width, bytes);
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < bytes; ++c) {
                    ASSERT_EQ(row.Row(0)[x * bytes + c], before.Row(0)[(width - 1 - x) * bytes + c])
                        << bytes << " bytes, width " << width << ", x " << x;
                }
            }
            // Nothing past the pixels is touched (the row padding).
            for (int i = width * bytes; i < row.stride; ++i) ASSERT_EQ(row.Row(0)[i], 0);
        }
    }
}

TEST(VectorKernelsTest, LumaRowGivesTheLumaOfEveryColour) {
    constexpr int kWidth = 256 * 256;  // all green and blue pairs of one red level
    std::vector<std::uint8_t> colours(std::size_t{kWidth} * 3);
    std::vector<std::uint8_t> grey(kWidth);
    for (int red = 0; red < 256; ++red) {
        for (int i = 0; i < kWidth; ++i) {
            colours[std::size_t(i) * 3] = static_cast<std::uint8_t>(i & 0xFF);
            colours[std::size_t(i) * 3 + 1] = static_cast<std::uint8_t>(i >> 8);
            colours[std::size_t(i) * 3 + 2] = static_cast<std::uint8_t>(red);
        }
        fx::detail::LumaRow(colours.data(), grey.data(), kWidth);
        for (int i = 0; i < kWidth; ++i) {
            ASSERT_EQ(grey[std::size_t(i)], fx::detail::Luma(i & 0xFF, i >> 8, red))
                << "blue " << (i & 0xFF) << " green " << (i >> 8) << " red " << red;
        }
    }
}

// Every tail length after the vector steps, and nothing written past the row.
TEST(VectorKernelsTest, LumaRowHandlesEveryWidth) {
    for (int width = 0; width <= 100; ++width) {
        const Pixels colour = Random(std::max(width, 1), 1, 24, static_cast<std::uint32_t>(width));
        std::vector<std::uint8_t> grey(static_cast<std::size_t>(width) + 4, 0xAB);
        fx::detail::LumaRow(colour.Row(0), grey.data(), width);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* px = colour.Row(0) + 3 * x;
            ASSERT_EQ(grey[std::size_t(x)], fx::detail::Luma(px[0], px[1], px[2])) << "width " << width << ", x " << x;
        }
        for (std::size_t i = std::size_t(width); i < grey.size(); ++i) ASSERT_EQ(grey[i], 0xAB) << width;
    }
}

TEST(VectorKernelsTest, MapBytesLooksUpEveryByte) {
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>((v * 37 + 11) & 0xFF);
    for (int count = 0; count <= 200; count += 1 + count / 16) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) + 1, 0xAB);
        for (int i = 0; i < count; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
        fx::detail::MapBytes(bytes.data(), count, table);
        for (int i = 0; i < count; ++i) ASSERT_EQ(bytes[static_cast<std::size_t>(i)], table[static_cast<std::size_t>(255 - i)]);
        EXPECT_EQ(bytes.back(), 0xAB) << count;
    }
}

// The rule of Sharpen: v + weight * (9v - the 3x3 sum) / 65536, rounded.
TEST(VectorKernelsTest, SharpenMatchesTheRuleAtEveryWidthAndAmount) {
    for (int bits : {8, 24}) {
        for (int amount : {-1000, -1, 1, 500, 999, 1000}) {
            const int scale = amount > 0 ? 9 * 250 : 9 * 1000;
            const int weight = (amount * 65536 + (amount > 0 ? scale / 2 : -scale / 2)) / scale;
            for (int width = 1; width <= 21; width += 2) {
                const Pixels before = Random(width, 3, bits, static_cast<std::uint32_t>(width * 7 + bits));
                Pixels p = before;
                ASSERT_TRUE(fx::Sharpen(p, amount));
                const int bytes = before.BytesPerPixel();
                for (int y = 0; y < 3; ++y) {
                    for (int x = 0; x < width; ++x) {
                        for (int c = 0; c < bytes; ++c) {
                            int sum = 0;
                            for (int dy = -1; dy <= 1; ++dy) {
                                for (int dx = -1; dx <= 1; ++dx) sum += At(before, x + dx, y + dy, c);
                            }
                            const int v = At(before, x, y, c);
                            const int expected = Clamp(v + (((9 * v - sum) * weight + 32768) >> 16));
                            ASSERT_EQ(p.Row(y)[x * bytes + c], expected)
                                << bits << " bits, amount " << amount << ", width " << width << ", x " << x;
                        }
                    }
                }
            }
        }
    }
}

// The rule of Emboss on grey pictures: 128 + (v - neighbour) * depth / 1000.
TEST(VectorKernelsTest, EmbossMatchesTheRuleAtEveryWidthAndDepth) {
    for (int depth : {0, 1, 499, 500, 501, 999, 1000}) {
        const int gain = (depth * 65536 + 500) / 1000;
        for (int direction : {2, 5}) {  // right; down and left
            const int dx = direction == 2 ? 1 : -1;
            const int dy = direction == 2 ? 0 : 1;
            for (int width = 1; width <= 40; width += 3) {
                const Pixels before = Random(width, 2, 8, static_cast<std::uint32_t>(width + depth));
                Pixels p = before;
                ASSERT_TRUE(fx::Emboss(p, direction, depth));
                for (int y = 0; y < 2; ++y) {
                    for (int x = 0; x < width; ++x) {
                        const int difference = At(before, x, y, 0) - At(before, x + dx, y + dy, 0);
                        const int expected = Clamp(128 + ((difference * gain + 32768) >> 16));
                        ASSERT_EQ(p.Row(y)[x], expected) << "depth " << depth << ", width " << width << ", x " << x;
                    }
                }
            }
        }
    }
}

// A free turn pixel by pixel: bilinear at the source point of each new
// pixel's centre, edges repeated within half a pixel, the fill beyond.
using Fill = std::array<std::uint8_t, 3>;  // bytes of a 24-bit pixel; the first for 8 bits

Pixels TurnedByTheRule(const Pixels& in, int hundredths, int width, int height, const Fill& fill) {
    Pixels out = Pixels::Make(width, height, in.bitsPerPixel);
    const double radians = hundredths / 100.0 * std::numbers::pi / 180.0;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    constexpr double kOne = 4294967296.0;
    const auto fixed = [](double v) { return static_cast<std::int64_t>(std::llround(v * kOne)); };
    const int bytes = in.BytesPerPixel();
    for (int y = 0; y < height; ++y) {
        const double cx = 0.5 - width / 2.0;
        const double cy = y + 0.5 - height / 2.0;
        std::int64_t sx = fixed(cx * cosine + cy * sine + in.width / 2.0 - 0.5);
        std::int64_t sy = fixed(-cx * sine + cy * cosine + in.height / 2.0 - 0.5);
        for (int x = 0; x < width; ++x, sx += fixed(cosine), sy += fixed(-sine)) {
            const double px = static_cast<double>(sx) / kOne;
            const double py = static_cast<double>(sy) / kOne;
            for (int c = 0; c < bytes; ++c) {
                std::uint8_t& to = out.Row(y)[x * bytes + c];
                if (px < -0.5 || py < -0.5 || px >= in.width - 0.5 || py >= in.height - 0.5) {
                    to = fill[static_cast<std::size_t>(c)];
                    continue;
                }
                const auto x0 = static_cast<int>(sx >> 32);
                const auto y0 = static_cast<int>(sy >> 32);
                const auto fx8 = static_cast<int>((sx >> 24) & 0xFF);
                const auto fy8 = static_cast<int>((sy >> 24) & 0xFF);
                const int sum = At(in, x0, y0, c) * (256 - fx8) * (256 - fy8) + At(in, x0 + 1, y0, c) * fx8 * (256 - fy8) +
                                At(in, x0, y0 + 1, c) * (256 - fx8) * fy8 + At(in, x0 + 1, y0 + 1, c) * fx8 * fy8;
                to = static_cast<std::uint8_t>((sum + 32768) >> 16);
            }
        }
    }
    return out;
}

TEST(VectorKernelsTest, FreeTurnsMatchThePixelByPixelRule) {
    for (int bits : {8, 24}) {
        for (int angle : {1, 1000, 4500, 13333, -2999, 27001}) {
            const Pixels before = Random(13, 7, bits, static_cast<std::uint32_t>(angle + bits));
            Pixels p = before;
            ASSERT_TRUE(fx::Rotate(p, angle, false, 0x00FFFFFF));
            const Pixels expected = TurnedByTheRule(before, ((angle % 36000) + 36000) % 36000, 13, 7, Fill{255, 255, 255});
            EXPECT_EQ(BytesOf(p), BytesOf(expected)) << bits << " bits, angle " << angle;
        }
    }
}

// Wider pictures, where most of each row is sampled in vector registers:
// odd widths (row padding of 1 to 3 bytes, and none), the last source row's
// right edge, where an 8-byte load would pass the end, rows whose inner
// span ends at the last pixel of the new row, and pictures of many tiles
// (64 by 64 pixels), whose spans start and end inside and across tiles.
TEST(VectorKernelsTest, LongFreeTurnsMatchThePixelByPixelRule) {
    struct Case {
        int width;
        int height;
        int angle;
        bool resize;
    };
    for (const Case& c : {Case{67, 41, 4500, true}, Case{64, 9, 100, false}, Case{65, 33, -700, false},
                          Case{66, 50, 17999, true}, Case{129, 3, 35950, false}, Case{3, 130, 8999, true},
                          Case{101, 77, 31234, true}, Case{300, 70, 4500, true}, Case{600, 40, 100, false},
                          Case{203, 150, 2000, false}}) {
        for (int bits : {8, 24}) {
            const Pixels before = Random(c.width, c.height, bits, static_cast<std::uint32_t>(c.width * c.angle));
            Pixels p = before;
            ASSERT_TRUE(fx::Rotate(p, c.angle, c.resize, 0x00336699));
            const int angle = ((c.angle % 36000) + 36000) % 36000;
            int width = c.width;
            int height = c.height;
            if (c.resize) {
                const double r = angle / 100.0 * std::numbers::pi / 180.0;
                const auto bound = [](double v) { return static_cast<int>(std::ceil(v - 1e-6)); };
                width = bound(c.width * std::abs(std::cos(r)) + c.height * std::abs(std::sin(r)));
                height = bound(c.width * std::abs(std::sin(r)) + c.height * std::abs(std::cos(r)));
            }
            const std::uint8_t grey = fx::detail::Luma(0x33, 0x66, 0x99);
            const Fill fill = bits == 8 ? Fill{grey, grey, grey} : Fill{0x33, 0x66, 0x99};
            const Pixels expected = TurnedByTheRule(before, angle, width, height, fill);
            ASSERT_EQ(p.width, width);
            ASSERT_EQ(p.height, height);
            EXPECT_EQ(BytesOf(p), BytesOf(expected)) << c.width << "x" << c.height << " " << bits << " bits, angle "
                                                     << c.angle;
        }
    }
}

// Quarter turns four by four pixels against the rule: new pixel (x, y) of a
// clockwise turn is old (y, height - 1 - x), of an anticlockwise one
// (width - 1 - y, x), the turned picture centred when the size is kept.
// Sizes that are not multiples of four, rows with and without padding (the
// last source row's 16-byte loads would pass the end without it), and
// pictures of several tiles (64 by 64).
TEST(VectorKernelsTest, QuarterTurnsMatchThePixelByPixelRule) {
    const std::pair<int, int> sizes[] = {{4, 4}, {8, 5}, {5, 7}, {68, 9}, {67, 70}, {130, 71}, {3, 130}, {129, 66}};
    for (const auto& [width, height] : sizes) {
        for (int bits : {8, 24}) {
            for (int angle : {9000, 27000}) {
                for (bool resize : {true, false}) {
                    const Pixels before = Random(width, height, bits, static_cast<std::uint32_t>(width * height + angle));
                    Pixels p = before;
                    ASSERT_TRUE(fx::Rotate(p, angle, resize, 0x00FFFFFF));
                    const int newWidth = resize ? height : width;
                    const int newHeight = resize ? width : height;
                    ASSERT_EQ(p.width, newWidth);
                    ASSERT_EQ(p.height, newHeight);
                    // Halves rounded down, negative ones too.
                    const auto half = [](int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); };
                    const int left = half(newWidth - height);
                    const int top = half(newHeight - width);
                    Pixels expected = Pixels::Make(newWidth, newHeight, bits);
                    const int bytes = p.BytesPerPixel();
                    for (int y = 0; y < newHeight; ++y) {
                        for (int x = 0; x < newWidth; ++x) {
                            const int tx = x - left;
                            const int ty = y - top;
                            const int sx = angle == 9000 ? ty : width - 1 - ty;
                            const int sy = angle == 9000 ? height - 1 - tx : tx;
                            const bool inside = sx >= 0 && sx < width && sy >= 0 && sy < height;
                            for (int c = 0; c < bytes; ++c) {
                                expected.Row(y)[x * bytes + c] = inside ? before.Row(sy)[sx * bytes + c] : 255;
                            }
                        }
                    }
                    EXPECT_EQ(BytesOf(p), BytesOf(expected))
                        << width << "x" << height << " " << bits << " bits, angle " << angle << (resize ? " resized" : "");
                }
            }
        }
    }
}

// Rotate keeps the memory of the picture it replaced for the next turn: a
// later turn of a smaller picture with row padding must come out the same as
// on fresh memory, padding zero.
TEST(VectorKernelsTest, TurnsIntoKeptMemoryGiveTheSameResult) {
    Pixels large = Random(1601, 1001, 24, 3);  // over the size worth keeping
    ASSERT_TRUE(fx::Rotate(large, 9000, true, 0));
    ASSERT_TRUE(fx::Rotate(large, 4500, true, 0));
    for (int angle : {9000, 27000, 3000}) {
        Pixels small = Random(37, 23, 24, static_cast<std::uint32_t>(angle));
        const Pixels before = small;
        ASSERT_TRUE(fx::Rotate(small, angle, true, 0x00102030));
        ASSERT_EQ(small.stride, Pixels::StrideFor(small.width, 24));
        ASSERT_EQ(small.data.size(), static_cast<std::size_t>(small.stride) * static_cast<std::size_t>(small.height));
        for (int y = 0; y < small.height; ++y) {
            for (int i = small.width * 3; i < small.stride; ++i) ASSERT_EQ(small.Row(y)[i], 0) << angle;
        }
        if (angle % 9000 == 0) {
            Pixels back = small;
            ASSERT_TRUE(fx::Rotate(back, -angle, true, 0));
            EXPECT_EQ(BytesOf(back), BytesOf(before)) << angle;
        } else {
            const auto bound = [](double v) { return static_cast<int>(std::ceil(v - 1e-6)); };
            const double r = angle / 100.0 * std::numbers::pi / 180.0;
            const int w = bound(37 * std::abs(std::cos(r)) + 23 * std::abs(std::sin(r)));
            const int h = bound(37 * std::abs(std::sin(r)) + 23 * std::abs(std::cos(r)));
            // The fill colour 0x00102030 is red 0x30, green 0x20, blue 0x10.
            const Pixels expected = TurnedByTheRule(before, angle, w, h, Fill{0x10, 0x20, 0x30});
            EXPECT_EQ(BytesOf(small), BytesOf(expected));
        }
    }
}

// A turn whose new picture is large enough to get fresh memory prepared for
// it (2 MB pages where they fit, every page made present first) must give
// the bytes of the same turn into kept memory.
TEST(VectorKernelsTest, TurnsIntoFreshAndKeptMemoryGiveTheSameResult) {
    const Pixels before = Random(2801, 1903, 24, 11);  // turned by 45 degrees: over 32 MB
    fx::detail::FreeSpareBlock();
    Pixels fresh = before;
    ASSERT_TRUE(fx::Rotate(fresh, 4500, true, 0x00405060));
    fx::detail::KeepSpareBlock(std::vector<std::uint8_t>(fresh.data.size() + 4096, 0xAB));
    Pixels kept = before;
    ASSERT_TRUE(fx::Rotate(kept, 4500, true, 0x00405060));
    ASSERT_EQ(kept.width, fresh.width);
    ASSERT_EQ(kept.height, fresh.height);
    EXPECT_TRUE(kept.data == fresh.data);  // padding included: both zero
    fx::detail::FreeSpareBlock();
}

}  // namespace
}  // namespace effects_test
