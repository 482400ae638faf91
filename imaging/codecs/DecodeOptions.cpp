#include "DecodeOptions.h"

#include <algorithm>
#include <new>
#include <utility>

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

int AllocateUnset(int width, int height, int bitsPerPixel, const DecodeOptions& options, Pixels& out) {
    const int stride = Pixels::StrideFor(width, bitsPerPixel);
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    if (options.reuse == nullptr || options.reuse->capacity() < bytes || (bitsPerPixel != 8 && bitsPerPixel != 24))
        return Allocate(width, height, bitsPerPixel, out);
    Pixels made;
    made.width = width;
    made.height = height;
    made.bitsPerPixel = bitsPerPixel;
    made.stride = stride;
    made.data = std::move(*options.reuse);
    options.reuse->clear();
    made.data.resize(bytes);  // within the capacity: no allocation
    const int rowBytes = width * made.BytesPerPixel();
    if (stride > rowBytes) {
        for (int y = 0; y < height; ++y) std::fill(made.Row(y) + rowBytes, made.Row(y) + stride, std::uint8_t{0});
    }
    out = std::move(made);
    return kSuccess;
}

}  // namespace imaging::codecs
