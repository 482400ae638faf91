// GrayScale8 and IsGrayScale.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "imaging/effects/Effects.h"
#include "imaging/effects/PixelRows.h"
#include "imaging/effects/RowKernels.h"

namespace imaging::effects {

namespace {

// Converts the rows of one band, writing its grey rows one after another from
// the start of the band's first row: they stay behind the bytes still to be
// read, so no new picture memory is needed.
void CompactBand(Pixels& p, Band band, int greyStride) {
    const int width = p.width;
    std::uint8_t* out = p.Row(band.first);
    // Only the first grey row starts where its colour row does; the later
    // ones lie wholly before the rows they are made from.
    std::vector<std::uint8_t> firstRow(static_cast<std::size_t>(width));
    detail::LumaRow(p.Row(band.first), firstRow.data(), width);
    std::copy(firstRow.begin(), firstRow.end(), out);
    for (int y = band.first; y < band.end; ++y, out += greyStride) {
        if (y > band.first) detail::LumaRow(p.Row(y), out, width);
        std::fill(out + width, out + greyStride, std::uint8_t{0});
    }
}

}  // namespace

bool GrayScale8(Pixels& p) {
    if (!detail::IsUsable(p)) return false;
    if (p.bitsPerPixel == 8) return true;
    return detail::Guarded([&p] {
        const int greyStride = Pixels::StrideFor(p.width, 8);
        const std::vector<Band> bands = PlanBands(p.height, detail::PixelCount(p));
        RunBands(bands, [&](std::size_t i) { CompactBand(p, bands[i], greyStride); });
        // Move the bands together; each moves down onto memory already read.
        for (const Band& band : bands) {
            const auto bytes = static_cast<std::size_t>(band.end - band.first) * static_cast<std::size_t>(greyStride);
            std::memmove(p.data.data() + static_cast<std::size_t>(band.first) * greyStride, p.Row(band.first), bytes);
        }
        p.data.resize(static_cast<std::size_t>(greyStride) * static_cast<std::size_t>(p.height));
        p.bitsPerPixel = 8;
        p.stride = greyStride;
        return true;
    });
}

bool IsGrayScale(const Pixels& p) { return detail::IsUsable(p) && p.bitsPerPixel == 8; }

}  // namespace imaging::effects
