#include "imaging/effects/RowKernels.h"

#include "imaging/effects/PixelRows.h"

namespace imaging::effects::detail {

KIVO_ROW_KERNEL void LumaRow(const std::uint8_t* __restrict bgr, std::uint8_t* __restrict grey, int width) {
    for (int x = 0; x < width; ++x) grey[x] = Luma(bgr[3 * x], bgr[3 * x + 1], bgr[3 * x + 2]);
}

KIVO_ROW_KERNEL void SpreadRow(const std::uint8_t* __restrict levels, std::uint8_t* __restrict bgr, int width) {
    for (int x = 0; x < width; ++x) {
        bgr[3 * x] = levels[x];
        bgr[3 * x + 1] = levels[x];
        bgr[3 * x + 2] = levels[x];
    }
}

}  // namespace imaging::effects::detail
