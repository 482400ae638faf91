#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "FontGlyphs.h"
#include "viewer/stamp/DigitFont.h"

namespace {

// The generated font as the viewer loads it.
CDigitFont GeneratedFont() {
    const auto bytes = fontgen::MakeFontFile();
    CDigitFont font;
    font.LoadFromFileBytes(bytes);
    return font;
}

TEST(FontGlyphsTest, EveryGlyphIsALightStrokeInADarkOutlineOnTransparent) {
    const CDigitFont font = GeneratedFont();
    std::set<std::vector<std::uint8_t>> shapes;
    const auto check = [&](int width, auto pixel, const char* what, int index) {
        std::vector<std::uint8_t> shape;
        int strokes = 0;
        for (int i = 0; i < 11; ++i) {
            for (int c = 0; c < width; ++c) {
                const std::uint8_t v = pixel(i, c);
                shape.push_back(v);
                ASSERT_TRUE(v == fontgen::kStroke || v == fontgen::kOutline || v == fontgen::kTransparent);
                if (v != fontgen::kStroke) continue;
                ++strokes;
                // A stroke pixel never touches the cell's edge and every neighbour is stroke or outline.
                ASSERT_TRUE(i > 0 && i < 10 && c > 0 && c < width - 1) << what << index;
                for (int di = -1; di <= 1; ++di)
                    for (int dc = -1; dc <= 1; ++dc) ASSERT_NE(pixel(i + di, c + dc), fontgen::kTransparent);
            }
        }
        EXPECT_GT(strokes, 3) << what << index;
        EXPECT_TRUE(shapes.insert(shape).second) << what << index << " looks like another glyph";
    };
    for (int d = 0; d < 10; ++d) check(7, [&](int i, int c) { return font.Digit(d, i, c); }, "digit ", d);
    for (int s = 0; s < 2; ++s) check(4, [&](int i, int c) { return font.Separator(s, i, c); }, "separator ", s);
}

TEST(FontGlyphsTest, DigitsStandUpright) {
    // "7" has its bar at the top and "1" its foot at the bottom: the file's
    // first row is the glyph's top, which the store keeps as row 10 from the bottom.
    const CDigitFont font = GeneratedFont();
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(font.Digit(7, 9, c), fontgen::kStroke);
        EXPECT_EQ(font.Digit(1, 1, c), fontgen::kStroke);
    }
    EXPECT_NE(font.Digit(7, 1, 1), fontgen::kStroke);
    // The dot sits at the bottom.
    EXPECT_EQ(font.Separator(1, 1, 1), fontgen::kStroke);
    EXPECT_NE(font.Separator(1, 9, 1), fontgen::kStroke);
}

}  // namespace
