#include "FontGlyphs.h"

#include <string_view>

namespace fontgen {

namespace {

constexpr int kStrokeRows = 9;

// '#' is a stroke pixel; rows from the top.
constexpr std::string_view kDigitStrokes[10][kStrokeRows] = {
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},
    {"..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"},
    {".###.", "#...#", "....#", "....#", "...#.", "..#..", ".#...", "#....", "#####"},
    {".###.", "#...#", "....#", "....#", "..##.", "....#", "....#", "#...#", ".###."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#..#.", "#####", "...#.", "...#.", "...#."},
    {"#####", "#....", "#....", "####.", "....#", "....#", "....#", "#...#", ".###."},
    {".###.", "#...#", "#....", "#....", "####.", "#...#", "#...#", "#...#", ".###."},
    {"#####", "....#", "....#", "...#.", "...#.", "..#..", "..#..", "..#..", "..#.."},
    {".###.", "#...#", "#...#", "#...#", ".###.", "#...#", "#...#", "#...#", ".###."},
    {".###.", "#...#", "#...#", "#...#", ".####", "....#", "....#", "#...#", ".###."},
};

// Separator 0 is the colon between hour and minute, separator 1 the dot of
// the date and of the seconds.
constexpr std::string_view kSeparatorStrokes[2][kStrokeRows] = {
    {"..", "..", "##", "##", "..", "..", "##", "##", ".."},
    {"..", "..", "..", "..", "..", "..", "..", "##", "##"},
};

// One glyph cell, rows from the top: strokes moved in by one pixel, and
// every other pixel that touches a stroke (also diagonally) dark.
template <int Width>
std::array<std::array<std::uint8_t, Width>, kRows> Cell(const std::string_view (&strokes)[kStrokeRows]) {
    const auto isStroke = [&](int row, int column) {
        const int r = row - 1;
        const int c = column - 1;
        return r >= 0 && r < kStrokeRows && c >= 0 && c < Width - 2 && strokes[r][static_cast<std::size_t>(c)] == '#';
    };
    std::array<std::array<std::uint8_t, Width>, kRows> cell{};
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < Width; ++column) {
            std::uint8_t value = kTransparent;
            if (isStroke(row, column)) {
                value = kStroke;
            } else {
                for (int dr = -1; dr <= 1 && value == kTransparent; ++dr) {
                    for (int dc = -1; dc <= 1; ++dc) {
                        if (isStroke(row + dr, column + dc)) {
                            value = kOutline;
                            break;
                        }
                    }
                }
            }
            cell[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = value;
        }
    }
    return cell;
}

}  // namespace

std::array<std::uint8_t, kFileSize> MakeFontFile() {
    std::array<std::uint8_t, kFileSize> file{};
    std::size_t at = 0;
    std::array<std::array<std::array<std::uint8_t, kDigitWidth>, kRows>, 10> digits{};
    for (std::size_t d = 0; d < 10; ++d) digits[d] = Cell<kDigitWidth>(kDigitStrokes[d]);
    std::array<std::array<std::array<std::uint8_t, kSeparatorWidth>, kRows>, 2> separators{};
    for (std::size_t s = 0; s < 2; ++s) separators[s] = Cell<kSeparatorWidth>(kSeparatorStrokes[s]);

    for (std::size_t r = 0; r < kRows; ++r)
        for (const auto& digit : digits)
            for (const std::uint8_t v : digit[r]) file[at++] = v;
    for (std::size_t r = 0; r < kRows; ++r)
        for (const auto& separator : separators)
            for (const std::uint8_t v : separator[r]) file[at++] = v;
    return file;
}

}  // namespace fontgen
