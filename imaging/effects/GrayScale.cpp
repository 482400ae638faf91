// GrayScale8 and IsGrayScale.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "imaging/effects/Effects.h"
#include "imaging/effects/PixelRows.h"

namespace imaging::effects {

bool GrayScale8(Pixels& p) {
    if (!detail::IsUsable(p)) return false;
    if (p.bitsPerPixel == 8) return true;
    // In place, so no new picture memory is touched: each band writes its
    // grey rows at the start of its own rows, behind the bytes it still has
    // to read, and the bands are then moved together.
    const int width = p.width;
    const int greyStride = Pixels::StrideFor(width, 8);
    const auto bandStart = [&p](const Band& band) { return p.data.data() + static_cast<std::size_t>(band.first) * p.stride; };
    const std::vector<Band> bands = PlanBands(p.height, detail::PixelCount(p));
    RunBands(bands, [&](std::size_t i) {
        std::uint8_t* out = bandStart(bands[i]);
        for (int y = bands[i].first; y < bands[i].end; ++y, out += greyStride) {
            const std::uint8_t* in = p.Row(y);
            for (int x = 0; x < width; ++x) out[x] = detail::Luma(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
            std::fill(out + width, out + greyStride, std::uint8_t{0});
        }
    });
    for (const Band& band : bands) {
        const auto bytes = static_cast<std::size_t>(band.end - band.first) * greyStride;
        std::memmove(p.data.data() + static_cast<std::size_t>(band.first) * greyStride, bandStart(band), bytes);
    }
    p.data.resize(static_cast<std::size_t>(greyStride) * static_cast<std::size_t>(p.height));
    p.bitsPerPixel = 8;
    p.stride = greyStride;
    return true;
}

bool IsGrayScale(const Pixels& p) { return detail::IsUsable(p) && p.bitsPerPixel == 8; }

}  // namespace imaging::effects
