#pragma once
// PNG files with text chunks: libpng's simplified writer makes the picture,
// tEXt chunks (keyword, Latin-1 text) are put in after the header chunk; on
// reading, the tEXt chunks before the picture data are collected without
// decoding the picture. Plain functions, any thread.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "imaging/Pixels.h"

namespace imaging::thumbnails {

// kSuccess with the PNG bytes in file, kErrorNotAllocated for an empty
// picture, kErrorFileWrite when libpng fails. Keywords must be 1 to 79
// printable characters (kErrorInvalidParameter otherwise).
int EncodePngWithText(const Pixels& pixels, const std::map<std::string, std::string>& text,
                      std::vector<std::uint8_t>& file);

// The tEXt chunks that come before the first picture data chunk, keyword to
// text; empty when the bytes are not a PNG file or are cut short.
std::map<std::string, std::string> ReadPngText(std::span<const std::uint8_t> file);

}  // namespace imaging::thumbnails
