// Mosaic: square tiles from the top-left corner, each filled with the rounded
// mean of its pixels; tiles at the right and bottom edges are cut short.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "imaging/effects/Effects.h"
#include "imaging/effects/PixelRows.h"

namespace imaging::effects {

namespace {

// Column sums over the rows of a tile row, then tile sums from the columns;
// the tile row's first pixel row is then painted once and copied down.
template <int kBytes>
void MosaicTileRows(Pixels& p, int tile, int firstTileRow, int endTileRow) {
    const int width = p.width;
    const int rowBytes = width * kBytes;
    // A column of one tile holds at most 65535 bytes, so 32 bits hold its sum.
    std::vector<std::uint32_t> columns(static_cast<std::size_t>(rowBytes));
    for (int tileRow = firstTileRow; tileRow < endTileRow; ++tileRow) {
        const int top = tileRow * tile;
        const int bottom = std::min(p.height, top + tile);
        std::fill(columns.begin(), columns.end(), 0u);
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* __restrict row = p.Row(y);
            std::uint32_t* __restrict sums = columns.data();
            for (int i = 0; i < rowBytes; ++i) sums[i] += row[i];
        }
        std::uint8_t* painted = p.Row(top);
        for (int left = 0; left < width; left += tile) {
            const int right = std::min(width, left + tile);
            const auto count = static_cast<std::uint64_t>(right - left) * static_cast<std::uint64_t>(bottom - top);
            std::uint64_t sum[kBytes] = {};
            for (int x = left; x < right; ++x) {
                for (int c = 0; c < kBytes; ++c) sum[c] += columns[static_cast<std::size_t>(x) * kBytes + c];
            }
            std::uint8_t mean[kBytes];
            for (int c = 0; c < kBytes; ++c) mean[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
            for (int x = left; x < right; ++x) {
                for (int c = 0; c < kBytes; ++c) painted[kBytes * x + c] = mean[c];
            }
        }
        for (int y = top + 1; y < bottom; ++y) std::memcpy(p.Row(y), painted, static_cast<std::size_t>(rowBytes));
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
