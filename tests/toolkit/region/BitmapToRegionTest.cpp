// BitmapToRegion against a per-pixel reference: which colours are cut away,
// where the region lies, and that the fast row scan yields the same pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Bitmap.h"
#include "platform/core/Region.h"
#include "platform/core/WinTypes.h"
#include "toolkit/BitmapToRegion.h"

namespace {

using platform::Bitmap;
using platform::COLORREF;
using platform::POINT;
using platform::RECT;
using platform::Region;
using platform::RGB;

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kTolerance = 0x101010;
constexpr COLORREF kOpaque = RGB(40, 90, 160);

bool InChannelRange(int value, int key, int tolerance) {
    return value >= key && value <= std::min(255, key + tolerance);
}

// The obvious rule, one pixel at a time.
bool IsKeyed(COLORREF pixel, COLORREF key, COLORREF tolerance) {
    return InChannelRange(platform::GetRValue(pixel), platform::GetRValue(key), platform::GetRValue(tolerance)) &&
           InChannelRange(platform::GetGValue(pixel), platform::GetGValue(key), platform::GetGValue(tolerance)) &&
           InChannelRange(platform::GetBValue(pixel), platform::GetBValue(key), platform::GetBValue(tolerance));
}

// The region built the slow way: one single-pixel union per opaque pixel.
Region PerPixelRegion(const Bitmap& bitmap, COLORREF key, COLORREF tolerance) {
    Region region;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (!IsKeyed(bitmap.GetPixel(x, y), key, tolerance)) region.Unite(Region(RECT{x, y, x + 1, y + 1}));
        }
    }
    return region;
}

std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

::testing::AssertionResult SamePixels(const Region& actual, const Region& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    Region extra = actual;
    extra.Subtract(expected);
    Region missing = expected;
    missing.Subtract(actual);
    return ::testing::AssertionFailure() << "extra pixels in " << Describe(extra.BoundingBox())
                                         << ", missing pixels in " << Describe(missing.BoundingBox());
}

Bitmap Filled(int width, int height, COLORREF color) {
    Bitmap bitmap(width, height);
    bitmap.Fill(color);
    return bitmap;
}

TEST(BitmapToRegion, NoBitmapGivesNoRegion) {
    EXPECT_EQ(BitmapToRegion(nullptr), nullptr);
}

// A window with nothing to show still gets a region, an empty one.
TEST(BitmapToRegion, NothingOpaqueGivesEmptyRegionNotNone) {
    struct Case {
        const char* name;
        Bitmap bitmap;
    };
    const Case cases[] = {
        {"all magenta", Filled(64, 48, kMagenta)},
        {"all at the tolerance's edge", Filled(5, 3, RGB(255, 16, 255))},
        {"no pixels", Bitmap(0, 0)},
        {"no rows", Bitmap(10, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto region = BitmapToRegion(&c.bitmap);
        ASSERT_NE(region, nullptr);
        EXPECT_TRUE(region->IsEmpty());
    }
}

TEST(BitmapToRegion, FullyOpaqueBitmapGivesItsRectangle) {
    const Bitmap bitmap = Filled(7, 5, kOpaque);
    const auto region = BitmapToRegion(&bitmap);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(*region, Region(RECT{0, 0, 7, 5}));
}

TEST(BitmapToRegion, KeyRangeBounds) {
    struct Case {
        const char* name;
        COLORREF key;
        COLORREF tolerance;
        COLORREF pixel;
        bool cut;
    };
    const Case cases[] = {
        {"magenta itself", kMagenta, kTolerance, RGB(255, 0, 255), true},
        {"green at the upper bound", kMagenta, kTolerance, RGB(255, 16, 255), true},
        {"green one past the bound", kMagenta, kTolerance, RGB(255, 17, 255), false},
        {"red one below the key", kMagenta, kTolerance, RGB(254, 0, 255), false},
        {"blue one below the key", kMagenta, kTolerance, RGB(255, 0, 254), false},
        {"white", kMagenta, kTolerance, RGB(255, 255, 255), false},
        {"black", kMagenta, kTolerance, RGB(0, 0, 0), false},
        // key + tolerance passes 255: the range stops at 255 rather than wrapping to 0..10
        {"red and blue capped at 255", RGB(250, 0, 250), kTolerance, RGB(255, 0, 255), true},
        {"capped range does not wrap (red)", RGB(250, 0, 250), kTolerance, RGB(4, 0, 250), false},
        {"capped range does not wrap (blue)", RGB(250, 0, 250), kTolerance, RGB(250, 0, 4), false},
        {"grey key, lower bound", RGB(100, 100, 100), kTolerance, RGB(100, 100, 100), true},
        {"grey key, upper bound", RGB(100, 100, 100), kTolerance, RGB(116, 116, 116), true},
        {"grey key, below", RGB(100, 100, 100), kTolerance, RGB(99, 100, 100), false},
        {"grey key, above", RGB(100, 100, 100), kTolerance, RGB(100, 100, 117), false},
        // The channels of key and pixel are matched by colour, not swapped.
        {"red key cuts red", RGB(200, 0, 0), 0, RGB(200, 0, 0), true},
        {"red key keeps blue", RGB(200, 0, 0), 0, RGB(0, 0, 200), false},
        {"tolerance per channel, inside", RGB(10, 10, 10), RGB(0, 32, 0), RGB(10, 42, 10), true},
        {"tolerance per channel, outside", RGB(10, 10, 10), RGB(0, 32, 0), RGB(11, 10, 10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap bitmap = Filled(19, 2, c.pixel);  // wide enough for 16-pixel steps plus a tail
        const auto region = BitmapToRegion(&bitmap, c.key, c.tolerance);
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(region->IsEmpty(), c.cut);
    }
}

TEST(BitmapToRegion, WholeToleranceBandOfGreenIsCut) {
    // One column per green value 0..16, then a last column just past the band.
    Bitmap bitmap(18, 2);
    for (int g = 0; g <= 17; ++g) {
        for (int y = 0; y < 2; ++y) bitmap.SetPixel(g, y, RGB(255, static_cast<platform::BYTE>(g), 255));
    }
    const auto region = BitmapToRegion(&bitmap);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(*region, Region(RECT{17, 0, 18, 2}));
}

TEST(BitmapToRegion, AlphaByteIsIgnored) {
    Bitmap bitmap = Filled(2, 1, kOpaque);
    bitmap.Row(0)[0] = 0x00FF00FFu;  // magenta with alpha 0
    bitmap.Row(0)[1] = 0x00000000u;  // black with alpha 0
    const auto region = BitmapToRegion(&bitmap);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(*region, Region(RECT{1, 0, 2, 1}));
}

// Runs in every row differ from the row above, so none can share a band, and
// there are far more than any batch of 2000 rectangles.
TEST(BitmapToRegion, ManyRunsGiveTheSamePixelsAsOneByOne) {
    Bitmap bitmap = Filled(301, 24, kOpaque);
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = y % 2; x < bitmap.Width(); x += 2) bitmap.SetPixel(x, y, kMagenta);
    }
    const auto region = BitmapToRegion(&bitmap);
    ASSERT_NE(region, nullptr);
    EXPECT_GT(region->RectCount(), 2000u);
    EXPECT_TRUE(SamePixels(*region, PerPixelRegion(bitmap, kMagenta, kTolerance)));
}

// The region stays in bitmap coordinates: a keyed border moves the bounding box
// instead of the picture.
TEST(BitmapToRegion, KeyedBorderOffsetsTheBoundingBox) {
    struct Case {
        const char* name;
        RECT opaque;
    };
    const Case cases[] = {
        {"band on the left", RECT{3, 0, 12, 9}},
        {"band on the top", RECT{0, 2, 12, 9}},
        {"bands on the left and top", RECT{3, 2, 12, 9}},
        {"bands on all sides", RECT{3, 2, 10, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap bitmap = Filled(12, 9, kMagenta);
        for (int y = c.opaque.top; y < c.opaque.bottom; ++y) {
            for (int x = c.opaque.left; x < c.opaque.right; ++x) bitmap.SetPixel(x, y, kOpaque);
        }
        const auto region = BitmapToRegion(&bitmap);
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(region->BoundingBox(), c.opaque);
        EXPECT_TRUE(region->Contains(POINT{c.opaque.left, c.opaque.top}));
        EXPECT_FALSE(region->Contains(POINT{c.opaque.left - 1, c.opaque.top}));
        EXPECT_FALSE(region->Contains(POINT{c.opaque.left, c.opaque.top - 1}));
    }
}

// A bitmap of several megapixels is scanned in two halves; the hole and the
// checkered strip straddle the middle row, so a seam would show.
TEST(BitmapToRegion, LargeBitmapGivesTheSamePixelsAcrossItsMiddle) {
    constexpr int kWidth = 1600;
    constexpr int kHeight = 1001;
    constexpr int kMiddle = kHeight / 2;
    const RECT hole{100, kMiddle - 150, 900, kMiddle + 120};
    const RECT strip{1000, kMiddle - 5, 1100, kMiddle + 6};

    Bitmap bitmap = Filled(kWidth, kHeight, kOpaque);
    Region expected(RECT{0, 0, kWidth, kHeight});
    for (int y = 0; y < kHeight; ++y) bitmap.SetPixel(0, y, kMagenta);  // a keyed left edge
    for (int y = hole.top; y < hole.bottom; ++y) {
        for (int x = hole.left; x < hole.right; ++x) bitmap.SetPixel(x, y, kMagenta);
    }
    expected.Subtract(Region(RECT{0, 0, 1, kHeight})).Subtract(Region(hole));
    for (int y = strip.top; y < strip.bottom; ++y) {
        for (int x = strip.left + y % 2; x < strip.right; x += 2) {
            bitmap.SetPixel(x, y, kMagenta);
            expected.Subtract(Region(RECT{x, y, x + 1, y + 1}));
        }
    }

    const auto region = BitmapToRegion(&bitmap);
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(SamePixels(*region, expected));
}

// Random bitmaps, keys and tolerances, with colours drawn near the key range's
// edges so both sides of every bound turn up often.
TEST(BitmapToRegion, MatchesPerPixelReferenceOnRandomBitmaps) {
    std::mt19937 random(20240611u);
    auto byte = [&random](int low, int high) {
        return static_cast<platform::BYTE>(std::uniform_int_distribution<int>(low, high)(random));
    };
    auto nearRange = [&](platform::BYTE key, platform::BYTE tolerance) {
        const int high = std::min(255, key + tolerance);
        switch (byte(0, 4)) {
        case 0: return key;
        case 1: return static_cast<platform::BYTE>(high);
        case 2: return static_cast<platform::BYTE>(std::max(0, key - 1));
        case 3: return static_cast<platform::BYTE>(std::min(255, high + 1));
        default: return byte(0, 255);
        }
    };

    for (int round = 0; round < 200; ++round) {
        const COLORREF key = byte(0, 4) == 0 ? kMagenta : RGB(byte(0, 255), byte(0, 255), byte(0, 255));
        const COLORREF tolerance = byte(0, 4) == 0 ? kTolerance : RGB(byte(0, 40), byte(0, 40), byte(0, 40));
        Bitmap bitmap(byte(1, 40), byte(1, 30));
        for (int y = 0; y < bitmap.Height(); ++y) {
            // Some rows repeat the one above, as large areas of a real outline do.
            if (y > 0 && byte(0, 2) == 0) {
                std::copy_n(bitmap.Row(y - 1), bitmap.Width(), bitmap.Row(y));
                continue;
            }
            for (int x = 0; x < bitmap.Width(); ++x) {
                const bool keyed = byte(0, 1) == 0;
                const COLORREF color =
                    keyed ? RGB(nearRange(platform::GetRValue(key), platform::GetRValue(tolerance)),
                                nearRange(platform::GetGValue(key), platform::GetGValue(tolerance)),
                                nearRange(platform::GetBValue(key), platform::GetBValue(tolerance)))
                          : RGB(byte(0, 255), byte(0, 255), byte(0, 255));
                bitmap.SetPixel(x, y, color);
            }
        }
        SCOPED_TRACE("round " + std::to_string(round));
        const auto region = BitmapToRegion(&bitmap, key, tolerance);
        ASSERT_NE(region, nullptr);
        ASSERT_TRUE(SamePixels(*region, PerPixelRegion(bitmap, key, tolerance)));
    }
}

}  // namespace
