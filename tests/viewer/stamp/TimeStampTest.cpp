/*
 * Checks DrawTimeStamp byte by byte against frames worked out separately from a table of columns.
 * A made-up font is laid out as a font file and loaded through CDigitFont, and the same pixel
 * formulas then build the expected frame, so a misplaced glyph, row or column shows as a differing
 * byte. Frames start with a varied background because transparent glyph pixels must let it
 * through. Glyph row 0 is the bottom row and lands in row 0 of the frame, with the stamp against
 * the right edge.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <vector>

#include "viewer/stamp/TimeStamp.h"

namespace {

// The glyph pixel the test font holds: every digit and separator different,
// and about a third of the pixels transparent.
std::uint8_t DigitPixel(int d, int i, int c) {
    // Since i + c is at most 16, digit d's opaque greys lie between 20d + 1 and 20d + 17, so the
    // ranges of two digits never overlap: 63 can only come from digit 3. The largest, 197 for
    // digit 9, stays below the separators' 210.
    return (i + c + d) % 3 == 0 ? 128 : static_cast<std::uint8_t>(1 + 20 * d + i + c);
}
std::uint8_t SeparatorPixel(int s, int i, int c) {
    // Separator 0 spans 210 to 223 and separator 1 spans 230 to 243, so both fit a byte.
    return (i + c + s) % 3 == 1 ? 128 : static_cast<std::uint8_t>(210 + 20 * s + i + c);
}

CDigitFont TestFont() {
    std::vector<std::uint8_t> file(858);
    // The file stores the top row first while glyph rows count from the bottom, hence 10 - r.
    // Digit 3, column 2 of the bottom row (r = 10) goes to 700 + 21 + 2 = 723 with grey 63.
    for (int r = 0; r < 11; ++r) {
        for (int d = 0; d < 10; ++d)
            for (int c = 0; c < 7; ++c) file[static_cast<std::size_t>(70 * r + 7 * d + c)] = DigitPixel(d, 10 - r, c);
        for (int s = 0; s < 2; ++s)
            for (int c = 0; c < 4; ++c)
                file[static_cast<std::size_t>(770 + 8 * r + 4 * s + c)] = SeparatorPixel(s, 10 - r, c);
    }
    CDigitFont font;
    font.LoadFromFileBytes(file);
    return font;
}

std::tm March3rd2004() {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so month 2 is March.
    t.tm_year = 2004 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 3;
    t.tm_hour = 7;
    t.tm_min = 45;
    t.tm_sec = 9;
    return t;
}

// 3 March 2004 07:45:09 as columns from the stamp's left end: a digit, or
// separator 0 / 1 (as -1 / -2).
struct Placed { int x; int glyph; };
// A digit advances 7 columns and a separator 4. Columns 64 to 70 stay blank between date and time,
// and the last digit ends at 114 + 7 = 121, the stamp's full width.
constexpr Placed kMarch3rd2004[] = {
    {0, 2},   {7, 0},   {14, 0},  {21, 4},  {28, -2}, {32, 0},  {39, 3},  {46, -2}, {50, 0},
    {57, 3},  {71, 0},  {78, 7},  {85, -1}, {89, 4},  {96, 5},  {103, -2}, {107, 0}, {114, 9},
};

std::vector<std::uint8_t> Background(int width, int height) {
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // Neighbouring bytes differ by 37 or 38 modulo 256, so no background pixel has three equal
    // bytes and an opaque glyph pixel drawn over it must change it. The k / 7 term keeps the
    // pattern from repeating every 256 bytes.
    for (std::size_t k = 0; k < frame.size(); ++k) frame[k] = static_cast<std::uint8_t>((k * 37 + k / 7) % 256);
    return frame;
}

// The frame the stamp should leave: glyph pixels placed by the table above,
// cut to the frame.
std::vector<std::uint8_t> Expected(int width, int height) {
    std::vector<std::uint8_t> frame = Background(width, height);
    for (const Placed& p : kMarch3rd2004) {
        const int glyphWidth = p.glyph >= 0 ? 7 : 4;
        for (int i = 0; i < 11 && i < height; ++i) {
            for (int c = 0; c < glyphWidth; ++c) {
                const int x = width - 121 + p.x + c;
                const std::uint8_t v = p.glyph >= 0 ? DigitPixel(p.glyph, i, c) : SeparatorPixel(-1 - p.glyph, i, c);
                // Only the left side needs a check, because the last stamp column falls on width -
                // 1. At width 80 the digit at column 39 starts at x = -2 and loses its first two
                // columns.
                if (x < 0 || v == 128) continue;
                for (int b = 0; b < 3; ++b) frame[static_cast<std::size_t>((i * width + x) * 3 + b)] = v;
            }
        }
    }
    return frame;
}

void ExpectFramesEqual(const std::vector<std::uint8_t>& actual, const std::vector<std::uint8_t>& expected,
                       int width) {
    // The sizes must agree before the loop may index both. A failed ASSERT leaves only this
    // helper, so the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k) {
        const std::size_t pixel = k / 3;
        ASSERT_EQ(actual[k], expected[k]) << "x " << pixel % static_cast<std::size_t>(width) << " row "
                                          << pixel / static_cast<std::size_t>(width) << " byte " << k % 3;
    }
}

TEST(TimeStampTest, March3rd2004DrawsItsDigitsAtTheTableColumnsPixelForPixel) {
    const CDigitFont font = TestFont();
    std::vector<std::uint8_t> frame = Background(160, 40);
    DrawTimeStamp(font, frame, 160, 40, 3, March3rd2004());
    ExpectFramesEqual(frame, Expected(160, 40), 160);

    // Nothing outside the 121 x 11 corner changed, and something inside did.
    const std::vector<std::uint8_t> background = Background(160, 40);
    int changed = 0;
    for (std::size_t k = 0; k < frame.size(); ++k) {
        const int pixel = static_cast<int>(k / 3);
        const bool inCorner = pixel / 160 < 11 && pixel % 160 >= 160 - 121;
        if (!inCorner) {
            ASSERT_EQ(frame[k], background[k]);
        }
        if (frame[k] != background[k]) ++changed;
    }
    EXPECT_GT(changed, 0);
}

// Frames the stamp does not fit: the pixels inside the frame are drawn, nothing
// is written past the frame's bytes (the guard bytes after it).
TEST(TimeStampTest, SmallFramesGetTheStampCutToThem) {
    struct Size { int width; int height; };
    // 121 x 11 fits exactly; 120 loses one column and height 10 loses the glyphs' top row. 7 x 3
    // holds just the final 9. 1 x 1 gets that digit's last column, where (0 + 6 + 9) % 3 is 0, so
    // its pixel is transparent and the frame stays as it was.
    for (const Size s : {Size{80, 60}, Size{121, 11}, Size{120, 11}, Size{121, 10}, Size{200, 5}, Size{1, 1},
                         Size{7, 3}}) {
        std::vector<std::uint8_t> buffer = Background(s.width, s.height);
        const std::size_t frameBytes = buffer.size();
        // Growing the vector may move its bytes, so the span below is taken only afterwards. It
        // ends at frameBytes, which leaves the guard bytes outside it.
        buffer.resize(frameBytes + 64, 0xAB);
        DrawTimeStamp(TestFont(), std::span<std::uint8_t>(buffer.data(), frameBytes), s.width, s.height, 3,
                      March3rd2004());
        for (std::size_t k = frameBytes; k < buffer.size(); ++k) ASSERT_EQ(buffer[k], 0xAB) << s.width << "x" << s.height;
        buffer.resize(frameBytes);
        ExpectFramesEqual(buffer, Expected(s.width, s.height), s.width);
    }
}

TEST(TimeStampTest, GreyLevelsFillEveryBytePerPixelAnd128LeavesThePixel) {
    // Digit 2 (the year's first glyph, at x = W - 121) with three columns: 0, 255, 128.
    std::vector<std::uint8_t> file(858, 128);
    // Digit 2 starts 14 bytes into each 70 byte row. Its other columns and all other glyphs stay
    // 128, so nothing else can draw.
    for (int r = 0; r < 11; ++r) {
        file[static_cast<std::size_t>(70 * r + 14 + 0)] = 0;
        file[static_cast<std::size_t>(70 * r + 14 + 1)] = 255;
    }
    CDigitFont font;
    font.LoadFromFileBytes(file);
    for (const int bytesPerPixel : {1, 3, 4}) {
        // The stamp starts at 130 - 121 = 9, which puts the three columns at x = 9, 10 and 11. Row
        // 11 lies just beyond the glyphs and must keep its 77.
        const int width = 130;
        std::vector<std::uint8_t> frame(static_cast<std::size_t>(width * 12 * bytesPerPixel), 77);
        DrawTimeStamp(font, frame, width, 12, bytesPerPixel, March3rd2004());
        const auto at = [&](int x, int row, int b) {
            return frame[static_cast<std::size_t>((row * width + x) * bytesPerPixel + b)];
        };
        for (int row = 0; row < 12; ++row) {
            for (int b = 0; b < bytesPerPixel; ++b) {
                EXPECT_EQ(at(9, row, b), row < 11 ? 0 : 77) << bytesPerPixel << " row " << row;
                EXPECT_EQ(at(10, row, b), row < 11 ? 255 : 77);
                EXPECT_EQ(at(11, row, b), 77);
            }
        }
    }
}

TEST(TimeStampTest, BadArgumentsDrawNothing) {
    const CDigitFont font = TestFont();
    const std::vector<std::uint8_t> background = Background(160, 20);
    struct Case { int width; int height; int bytesPerPixel; std::size_t bytes; };
    // The buffer must cover the whole frame, not just the rows the stamp uses: one byte short of
    // 160 * 20 * 3 = 9600 is refused, and so are 9600 bytes where 4 bytes a pixel need 12800.
    for (const Case c : {Case{160, 20, 0, background.size()}, Case{160, 20, -3, background.size()},
                         Case{0, 20, 3, background.size()}, Case{160, -1, 3, background.size()},
                         Case{160, 20, 3, background.size() - 1}, Case{160, 20, 4, background.size()}}) {
        std::vector<std::uint8_t> frame = background;
        DrawTimeStamp(font, std::span<std::uint8_t>(frame.data(), c.bytes), c.width, c.height, c.bytesPerPixel,
                      March3rd2004());
        EXPECT_EQ(frame, background) << c.width << "x" << c.height << "x" << c.bytesPerPixel;
    }
}

TEST(TimeStampTest, TwoDigitFieldsKeepTheirLeadingZeroAndTheYearItsLastFourDigits) {
    const CDigitFont font = TestFont();
    std::tm t{};
    t.tm_year = 12345 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 0;
    t.tm_sec = 59;
    // At exactly 121 x 11 the stamp's columns are the frame's own x values.
    std::vector<std::uint8_t> frame = Background(121, 11);
    DrawTimeStamp(font, frame, 121, 11, 3, t);
    // The digit shown at a column: the one whose transparent pattern and grey levels match.
    const auto digitAt = [&](int x) -> std::optional<int> {
        // Transparent pixels are skipped, as they show the background. The grey ranges do not
        // overlap, so at most one digit can match.
        for (int d = 0; d < 10; ++d) {
            bool match = true;
            for (int i = 0; i < 11 && match; ++i)
                for (int c = 0; c < 7 && match; ++c)
                    if (DigitPixel(d, i, c) != 128)
                        match = frame[static_cast<std::size_t>((i * 121 + x + c) * 3)] == DigitPixel(d, i, c);
            if (match) return d;
        }
        return std::nullopt;
    };
    const int expected[][2] = {{0, 2}, {7, 3}, {14, 4}, {21, 5}, {32, 1}, {39, 2}, {50, 3}, {57, 1},
                               {71, 2}, {78, 3}, {89, 0}, {96, 0}, {107, 5}, {114, 9}};
    for (const auto& e : expected) EXPECT_EQ(digitAt(e[0]), e[1]) << "column " << e[0];
}

}  // namespace
