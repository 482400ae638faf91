#include "Pixels.h"

namespace imaging {

Pixels Pixels::Make(int width, int height, int bitsPerPixel) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return {};
    if (bitsPerPixel != 24 && bitsPerPixel != 8) return {};
    if (std::int64_t{width} * height > kMaxPixels) return {};
    Pixels p;
    p.width = width;
    p.height = height;
    p.bitsPerPixel = bitsPerPixel;
    p.stride = StrideFor(width, bitsPerPixel);
    p.data.assign(static_cast<std::size_t>(p.stride) * static_cast<std::size_t>(height), 0);
    return p;
}

}  // namespace imaging
