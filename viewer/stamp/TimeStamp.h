#pragma once
// Burns the date and time into the bottom-right corner of a bottom-up frame:
// "YYYY.MM.DD hh:mm.ss" in the digit font, 121 pixels wide and 11 rows high,
// ending at the frame's right edge, on frame rows 0 to 10 (the bottom rows).
//
// Glyph columns from X0 = width - 121: year digits at 0, 7, 14, 21;
// separator 1 at 28; month at 32, 39; separator 1 at 46; day at 50, 57;
// 64 to 70 left as they are; hour at 71, 78; separator 0 at 85; minute at
// 89, 96; separator 1 at 103; second at 107, 114.
//
// A glyph byte of 128 leaves the pixel as it is; any other byte becomes all
// bytesPerPixel bytes of the pixel. A frame narrower than 121 pixels or lower
// than 11 rows gets only those stamp pixels that fall inside it (the left end
// and the top rows are cut off); nothing outside the frame is written.
#include <cstdint>
#include <ctime>
#include <span>

#include "viewer/stamp/DigitFont.h"

inline constexpr int kStampWidth = 121;
inline constexpr int kStampHeight = CDigitFont::kRows;

// Draws time (year, month, day, hour, minute, second of a std::tm) into frame,
// width x height pixels of bytesPerPixel bytes, rows bottom-up and following
// each other directly. Draws nothing when bytesPerPixel, width or height is
// 0 or less, or when frame holds fewer than width x height x bytesPerPixel
// bytes. No allocation; any thread (the frame is the caller's).
void DrawTimeStamp(const CDigitFont& font, std::span<std::uint8_t> frame, int width, int height, int bytesPerPixel,
                   const std::tm& time);

// The same with the current local time.
void DrawTimeStampNow(const CDigitFont& font, std::span<std::uint8_t> frame, int width, int height,
                      int bytesPerPixel);
