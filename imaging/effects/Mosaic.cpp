// Mosaic: square tiles from the top-left corner, each filled with the rounded
// mean of its pixels; tiles at the right and bottom edges are cut short.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "imaging/effects/Effects.h"
#include "imaging/effects/PixelRows.h"

namespace imaging::effects {

namespace {

template <int kBytes>
void MosaicTileRows(Pixels& p, int tile, int firstTileRow, int endTileRow) {
    const int width = p.width;
    const int tilesAcross = (width + tile - 1) / tile;
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(tilesAcross) * kBytes);
    std::vector<std::uint8_t> means(sums.size());
    for (int tileRow = firstTileRow; tileRow < endTileRow; ++tileRow) {
        const int top = tileRow * tile;
        const int bottom = std::min(p.height, top + tile);
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* row = p.Row(y);
            for (int t = 0; t < tilesAcross; ++t) {
                const int left = t * tile;
                const int right = std::min(width, left + tile);
                // A row of one tile holds at most 65535 bytes of a channel,
                // so its sum fits 32 bits.
                std::uint32_t rowSums[kBytes] = {};
                for (int x = left; x < right; ++x) {
                    for (int c = 0; c < kBytes; ++c) rowSums[c] += row[kBytes * x + c];
                }
                for (int c = 0; c < kBytes; ++c) sums[static_cast<std::size_t>(t) * kBytes + c] += rowSums[c];
            }
        }
        for (int t = 0; t < tilesAcross; ++t) {
            const auto count = static_cast<std::uint64_t>(std::min(width, (t + 1) * tile) - t * tile) *
                               static_cast<std::uint64_t>(bottom - top);
            for (int c = 0; c < kBytes; ++c) {
                const std::size_t i = static_cast<std::size_t>(t) * kBytes + c;
                means[i] = static_cast<std::uint8_t>((sums[i] + count / 2) / count);
            }
        }
        for (int y = top; y < bottom; ++y) {
            std::uint8_t* row = p.Row(y);
            for (int t = 0; t < tilesAcross; ++t) {
                const std::uint8_t* mean = means.data() + static_cast<std::size_t>(t) * kBytes;
                const int right = std::min(width, (t + 1) * tile);
                for (int x = t * tile; x < right; ++x) {
                    for (int c = 0; c < kBytes; ++c) row[kBytes * x + c] = mean[c];
                }
            }
        }
    }
}

}  // namespace

bool Mosaic(Pixels& p, int tileSize) {
    if (!detail::IsUsable(p)) return false;
    if (tileSize <= 1) return true;
    const int tile = std::min(tileSize, std::max(p.width, p.height));
    const int tileRows = (p.height + tile - 1) / tile;
    return detail::Guarded([&] {
        ForEachBand(tileRows, detail::PixelCount(p), [&](int first, int end) {
            if (p.bitsPerPixel == 8) MosaicTileRows<1>(p, tile, first, end);
            else MosaicTileRows<3>(p, tile, first, end);
        });
        return true;
    });
}

}  // namespace imaging::effects
