#pragma once
// The glyphs of the time stamp's digit font, drawn by hand: one-pixel light
// strokes (5 x 9 for a digit, 2 x 9 for a separator) with a dark outline
// around them, so that they read on light and dark pictures alike. The cell
// is the stroke box grown by one pixel on every side: 7 x 11 and 4 x 11.
#include <array>
#include <cstdint>

namespace fontgen {

inline constexpr std::uint8_t kTransparent = 128;
inline constexpr std::uint8_t kStroke = 240;   // light grey: not blinding on JPEG edges
inline constexpr std::uint8_t kOutline = 16;   // nearly black
inline constexpr int kRows = 11;
inline constexpr int kDigitWidth = 7;
inline constexpr int kSeparatorWidth = 4;
inline constexpr int kFileSize = 10 * kDigitWidth * kRows + 2 * kSeparatorWidth * kRows;  // 858

// font.dat in file order: 11 rows from the top of the ten digits side by
// side (70 bytes a row), then 11 rows of the two separators (':' and '.')
// side by side (8 bytes a row).
std::array<std::uint8_t, kFileSize> MakeFontFile();

}  // namespace fontgen
