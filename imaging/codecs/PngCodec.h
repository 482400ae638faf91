#pragma once
// PNG reading through libpng's simplified interface (its errors stay inside
// libpng and come back as a result). Transparent pixels are laid on white.
// Plain functions, any thread.
#include <cstdint>
#include <span>

#include "DecodeOptions.h"
#include "imaging/Pixels.h"

namespace imaging::codecs {

// Decodes a whole PNG file: grey files to 8-bit grey when the options allow,
// everything else to blue, green, red. Returns kSuccess with the picture in
// out, or a code below 1 with out untouched; the size is checked before any
// pixel memory is allocated.
int DecodePng(std::span<const std::uint8_t> file, const DecodeOptions& options, Pixels& out);

}  // namespace imaging::codecs
