#pragma once
// Small picture files built byte by byte for the codec tests, and helpers
// to look at pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/Pixels.h"

namespace kivo::test {

using Bytes = std::vector<std::uint8_t>;

// A BMP file: file header, info header of infoSize bytes (12 or 40..124),
// then masks (40-byte header with bit fields only), palette and data as given.
struct BmpFile {
    std::uint32_t infoSize = 40;
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> masks;    // red, green, blue
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB each
    Bytes data;                          // rows as stored
    std::int64_t dataOffset = -1;        // -1: right after the palette

    Bytes Build() const;
};

// A PNG file of 8-bit samples (colour type 0 grey or 2 RGB), rows top-down.
Bytes BuildPng(std::uint32_t width, std::uint32_t height, int colourType, const Bytes& rows);

// The pixel as 0xRRGGBB (grey: the level in all three).
std::uint32_t Rgb(const imaging::Pixels& p, int x, int y);
// Every pixel, row by row from the top, as 0xRRGGBB.
std::vector<std::uint32_t> AllRgb(const imaging::Pixels& p);
// A colour picture that changes slowly across it.
imaging::Pixels SmoothPicture(int width, int height);
// A picture of varied pixels (every byte differs from its neighbours).
imaging::Pixels BusyPicture(int width, int height, int bitsPerPixel);

void WriteBytes(const std::string& path, const Bytes& bytes);
Bytes ReadBytes(const std::string& path);

}  // namespace kivo::test
