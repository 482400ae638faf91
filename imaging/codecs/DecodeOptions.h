#pragma once
// What a decoder may produce: the depth asked for and the size it may
// allocate. Shared by the BMP, JPEG and PNG decoders.
#include <cstdint>
#include <vector>

#include "imaging/Pixels.h"

namespace imaging::codecs {

struct DecodeOptions {
    // 0: the file's own kind (8-bit grey for grey files, else 24 bits);
    // 24: always blue, green, red.
    int bitsPerPixel = 0;
    // Pictures over this many pixels are refused before anything is
    // allocated. Lowered by the fuzz targets.
    std::int64_t maxPixels = kMaxPixels;
    // Memory the decoder may take for the new picture's pixels instead of
    // allocating (its capacity is what counts; the caller gives up its
    // contents). Fresh memory of picture size costs more in page faults
    // and zeroing than decoding a JPEG into it. Null: always allocate.
    std::vector<std::uint8_t>* reuse = nullptr;
};

// Checks a picture size against the limits: kSuccess, kErrorCorrupt for a
// size that is not positive, kErrorTooLarge for one over the limits.
int CheckSize(std::int64_t width, std::int64_t height, const DecodeOptions& options);
// Makes a black picture of that size into out: kSuccess or kErrorNoMemory
// (out untouched). The size must have passed CheckSize.
int Allocate(int width, int height, int bitsPerPixel, Pixels& out);
// Makes a picture of that size into out whose pixel bytes are NOT set (the
// decoder writes every one; row padding is zero), in options.reuse's memory
// when it is large enough (it is then left empty), else as Allocate does.
int AllocateUnset(int width, int height, int bitsPerPixel, const DecodeOptions& options, Pixels& out);

}  // namespace imaging::codecs
