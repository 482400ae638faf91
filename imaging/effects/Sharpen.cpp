// Sharpen: an unsharp mask over the 3x3 neighbourhood. Each byte moves away
// from (amount > 0) or toward (amount < 0) the mean of its 3x3 neighbourhood;
// edges repeat the outermost pixels.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "imaging/effects/Effects.h"
#include "imaging/effects/OriginalRows.h"
#include "imaging/effects/PixelRows.h"

namespace imaging::effects {

namespace {

// out = v + weight * (9v - sum of the nine) / 65536, rounded.
template <int kBytes>
void SharpenRow(const std::uint8_t* __restrict above, const std::uint8_t* __restrict here,
                const std::uint8_t* __restrict below, std::uint8_t* __restrict out,
                std::uint16_t* __restrict columns, int rowBytes, int weight) {
    // columns[kBytes + i] is the vertical sum at byte i; one pixel of padding
    // each side repeats the edge pixels.
    std::uint16_t* sums = columns + kBytes;
    for (int i = 0; i < rowBytes; ++i) sums[i] = static_cast<std::uint16_t>(above[i] + here[i] + below[i]);
    for (int c = 0; c < kBytes; ++c) {
        columns[c] = sums[c];
        sums[rowBytes + c] = sums[rowBytes - kBytes + c];
    }
    for (int i = 0; i < rowBytes; ++i) {
        const int total = columns[i] + columns[i + kBytes] + columns[i + 2 * kBytes];
        const int difference = 9 * here[i] - total;
        out[i] = detail::ClampToByte(here[i] + ((difference * weight + 32768) >> 16));
    }
}

template <int kBytes>
void SharpenRows(Pixels& p, int weight) {
    const int rowBytes = detail::RowBytes(p);
    detail::ForEachBandWithOriginals(p, 1, [&](Band band, detail::OriginalRows& original) {
        std::vector<std::uint16_t> columns(static_cast<std::size_t>(rowBytes + 2 * kBytes));
        for (int y = band.first; y < band.end; ++y) {
            original.Keep(y);
            SharpenRow<kBytes>(original.Row(y - 1), original.Row(y), original.Row(y + 1), p.Row(y), columns.data(),
                               rowBytes, weight);
        }
    });
}

}  // namespace

bool Sharpen(Pixels& p, int amount) {
    if (!detail::IsUsable(p)) return false;
    amount = std::clamp(amount, -1000, 1000);
    if (amount == 0) return true;
    // Sharpening at 1000 adds four times the difference from the mean;
    // softening at -1000 gives the mean itself.
    const int scale = amount > 0 ? 9 * 250 : 9 * 1000;
    const int weight = (amount * 65536 + (amount > 0 ? scale / 2 : -scale / 2)) / scale;
    return detail::Guarded([&] {
        if (p.bitsPerPixel == 8) SharpenRows<1>(p, weight);
        else SharpenRows<3>(p, weight);
        return true;
    });
}

}  // namespace imaging::effects
