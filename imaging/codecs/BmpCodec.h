#pragma once
// Our own BMP codec. Reads 1, 4 and 8 bits per pixel with a palette
// (uncompressed, or run-length encoded at 4 and 8 bits), 16 bits (5-5-5, or
// any masks given as bit fields, such as 5-6-5), 24 bits and 32 bits (plain
// or bit fields); rows bottom-up or top-down; the 12-byte core header and the
// 40, 52, 56, 108 and 124-byte info headers. Writes 24 bits per pixel, or 8
// bits with a grey palette for grey pictures. Plain functions, any thread.
#include <cstdint>
#include <span>
#include <vector>

#include "DecodeOptions.h"
#include "imaging/Pixels.h"

namespace imaging::codecs {

// Decodes a whole BMP file. Returns kSuccess with the picture in out, or a
// code below 1 with out untouched. Never reads outside file and never
// allocates more than the options allow, whatever the file says.
int DecodeBmp(std::span<const std::uint8_t> file, const DecodeOptions& options, Pixels& out);

// Encodes pixels as a bottom-up BMP file at bitsPerPixel 24, or 8 for a grey
// picture (a grey palette). Returns kSuccess with the bytes in file,
// kErrorNotAllocated for an empty picture, kErrorInvalidParameter for any
// other depth (or 8 for a colour picture), kErrorNoMemory.
int EncodeBmp(const Pixels& pixels, int bitsPerPixel, std::vector<std::uint8_t>& file);

}  // namespace imaging::codecs
