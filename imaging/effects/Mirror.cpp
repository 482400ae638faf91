// Flip (top to bottom) and Reverse (left to right).
#include <algorithm>
#include <cstdint>

#include "imaging/effects/Effects.h"
#include "imaging/effects/PixelRows.h"
#include "imaging/effects/RowKernels.h"

namespace imaging::effects {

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
    const int bytes = p.BytesPerPixel();
    detail::ForEachRow(p, [width, bytes](std::uint8_t* row, int) { detail::ReverseRow(row, width, bytes); });
    return true;
}

}  // namespace imaging::effects
