// Flip (top to bottom) and Reverse (left to right).
#include <algorithm>
#include <cstdint>

#include "imaging/effects/Effects.h"
#include "imaging/effects/PixelRows.h"

namespace imaging::effects {

namespace {

void ReverseRow24(std::uint8_t* __restrict row, int width) {
    std::uint8_t* left = row;
    std::uint8_t* right = row + 3 * (width - 1);
    for (; left < right; left += 3, right -= 3) {
        const std::uint8_t b = left[0], g = left[1], r = left[2];
        left[0] = right[0];
        left[1] = right[1];
        left[2] = right[2];
        right[0] = b;
        right[1] = g;
        right[2] = r;
    }
}

}  // namespace

bool Flip(Pixels& p) {
    if (!detail::IsUsable(p)) return false;
    const int height = p.height;
    const int rowBytes = detail::RowBytes(p);
    // Each band swaps its rows of the upper half with their mirror rows.
    ForEachBand(height / 2, detail::PixelCount(p), [&](int first, int end) {
        for (int y = first; y < end; ++y) std::swap_ranges(p.Row(y), p.Row(y) + rowBytes, p.Row(height - 1 - y));
    });
    return true;
}

bool Reverse(Pixels& p) {
    if (!detail::IsUsable(p)) return false;
    const int width = p.width;
    if (p.bitsPerPixel == 8) {
        detail::ForEachRow(p, [](std::uint8_t* row, int count) { std::reverse(row, row + count); });
    } else {
        detail::ForEachRow(p, [width](std::uint8_t* row, int) { ReverseRow24(row, width); });
    }
    return true;
}

}  // namespace imaging::effects
