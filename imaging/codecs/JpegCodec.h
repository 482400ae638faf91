#pragma once
// JPEG through libjpeg-turbo's TurboJPEG interface, decoding straight to
// blue, green, red (or grey) rows. Plain functions, any thread.
#include <cstdint>
#include <span>
#include <vector>

#include "DecodeOptions.h"
#include "imaging/Pixels.h"

namespace imaging::codecs {

// Decodes a whole JPEG file. Returns kSuccess with the picture in out, or a
// code below 1 with out untouched: a file cut short or with damaged data is
// kErrorCorrupt (libjpeg's warnings count as errors), CMYK and other colour
// spaces it cannot turn into BGR are kErrorUnsupported. The size is checked
// against the options before any pixel memory is allocated.
int DecodeJpeg(std::span<const std::uint8_t> file, const DecodeOptions& options, Pixels& out);

// Decodes a JPEG file at the smallest of the decoder's DCT scales (1/8,
// 2/8, ... 8/8 of the size) that still covers the picture fitted into
// boxWidth x boxHeight (never larger than the picture itself), so a
// thumbnail costs a fraction of a full decode. The result is usually larger
// than the box; ReduceToFit brings it down. Same results as DecodeJpeg.
int DecodeJpegScaled(std::span<const std::uint8_t> file, int boxWidth, int boxHeight, const DecodeOptions& options,
                     Pixels& out);

// Encodes pixels at libjpeg quality 1..100 (values outside are clamped):
// grey pictures as one-channel JPEG, colour with 4:2:0 chroma below quality
// 90 and 4:4:4 from 90. kSuccess with the bytes in file, kErrorNotAllocated,
// kErrorFileWrite when the encoder fails, kErrorNoMemory.
int EncodeJpeg(const Pixels& pixels, int quality, std::vector<std::uint8_t>& file);

// The libjpeg quality for a quality factor of the programs' scale, where 2 is
// the best and 255 the worst: 101 - factor / 2, within 1..100 (30 gives 86).
int JpegQualityForFactor(int factor);

}  // namespace imaging::codecs
