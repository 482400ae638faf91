/*
 * Lays the time out as glyphs at fixed columns and copies their bytes into the frame.
 * DrawTimeStampNow fetches the local time for DrawTimeStamp, which checks the frame's size, takes
 * the glyphs from Layout and clips them at the left and the top. Font and frame both count rows
 * from the bottom, so glyph row i goes to frame row i without flipping.
 */
#include "TimeStamp.h"

#include <cstddef>

namespace {

enum class Kind { Digit, Separator };

struct Glyph {
    int x;      // first column from the stamp's left end
    Kind kind;
    int index;  // the digit shown, or the separator
};

// The glyphs of one stamp, left to right.
struct StampGlyphs {
    Glyph glyphs[18];
};

StampGlyphs Layout(const std::tm& t) {
    // The year can be anything a std::tm holds; only its last four digits show.
    const long long year = static_cast<long long>(t.tm_year) + 1900;
    // Keeps the result in 0 to 9 for negative values too, so it is a valid glyph index: -3 % 10 is
    // -3, and (-3 + 10) % 10 is 7.
    const auto digit = [](long long value) { return static_cast<int>(((value % 10) + 10) % 10); };
    const int month = t.tm_mon + 1;
    return StampGlyphs{{
        {0, Kind::Digit, digit(year / 1000)},   {7, Kind::Digit, digit(year / 100)},
        {14, Kind::Digit, digit(year / 10)},    {21, Kind::Digit, digit(year)},
        {28, Kind::Separator, 1},               {32, Kind::Digit, digit(month / 10)},
        {39, Kind::Digit, digit(month)},        {46, Kind::Separator, 1},
        {50, Kind::Digit, digit(t.tm_mday / 10)}, {57, Kind::Digit, digit(t.tm_mday)},
        {71, Kind::Digit, digit(t.tm_hour / 10)}, {78, Kind::Digit, digit(t.tm_hour)},
        {85, Kind::Separator, 0},               {89, Kind::Digit, digit(t.tm_min / 10)},
        {96, Kind::Digit, digit(t.tm_min)},     {103, Kind::Separator, 1},
        {107, Kind::Digit, digit(t.tm_sec / 10)}, {114, Kind::Digit, digit(t.tm_sec)},
    }};
}

}  // namespace

void DrawTimeStamp(const CDigitFont& font, std::span<std::uint8_t> frame, int width, int height, int bytesPerPixel,
                   const std::tm& time) {
    if (bytesPerPixel <= 0 || width <= 0 || height <= 0) return;
    const std::size_t pixelBytes = static_cast<std::size_t>(bytesPerPixel);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * pixelBytes;
    // Dividing avoids the product of row bytes and height, which could overflow; the check above
    // keeps the divisor from being 0.
    if (frame.size() / rowBytes < static_cast<std::size_t>(height)) return;

    // Negative for a narrow frame: width 100 gives -21, so the first three year digits (columns 0
    // to 20) are skipped and the fourth starts at x 0.
    const int x0 = width - kStampWidth;
    const int rows = height < kStampHeight ? height : kStampHeight;
    const StampGlyphs stamp = Layout(time);
    for (const Glyph& glyph : stamp.glyphs) {
        const int glyphWidth = glyph.kind == Kind::Digit ? CDigitFont::kDigitWidth : CDigitFont::kSeparatorWidth;
        for (int c = 0; c < glyphWidth; ++c) {
            const int x = x0 + glyph.x + c;
            if (x < 0) continue;  // x < width always: the stamp ends at the right edge
            for (int i = 0; i < rows; ++i) {
                const std::uint8_t v = glyph.kind == Kind::Digit ? font.Digit(glyph.index, i, c)
                                                                 : font.Separator(glyph.index, i, c);
                if (v == CDigitFont::kTransparent) continue;
                std::uint8_t* pixel = frame.data() + static_cast<std::size_t>(i) * rowBytes +
                                      static_cast<std::size_t>(x) * pixelBytes;
                for (std::size_t b = 0; b < pixelBytes; ++b) pixel[b] = v;
            }
        }
    }
}

void DrawTimeStampNow(const CDigitFont& font, std::span<std::uint8_t> frame, int width, int height,
                      int bytesPerPixel) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, so threads share no buffer; when it fails, the
    // frame stays unstamped.
    if (!localtime_r(&now, &local)) return;
    DrawTimeStamp(font, frame, width, height, bytesPerPixel, local);
}
