#include "DecodeOptions.h"

#include <new>

#include "imaging/ErrorCodes.h"

namespace imaging::codecs {

int CheckSize(std::int64_t width, std::int64_t height, const DecodeOptions& options) {
    if (width <= 0 || height <= 0) return kErrorCorrupt;
    if (width > kMaxSide || height > kMaxSide) return kErrorTooLarge;
    const std::int64_t limit = options.maxPixels < kMaxPixels ? options.maxPixels : kMaxPixels;
    if (width * height > limit) return kErrorTooLarge;
    return kSuccess;
}

int Allocate(int width, int height, int bitsPerPixel, Pixels& out) {
    try {
        Pixels made = Pixels::Make(width, height, bitsPerPixel);
        if (made.IsEmpty()) return kErrorTooLarge;
        out = std::move(made);
        return kSuccess;
    } catch (const std::bad_alloc&) {
        return kErrorNoMemory;
    }
}

}  // namespace imaging::codecs
