#pragma once
// Helpers shared by the effect sources (not part of the effects' interface).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

#include "imaging/Pixels.h"
#include "imaging/effects/EffectThreads.h"

namespace imaging::effects::detail {

// True when the fields describe a picture the effects can work on: a known
// depth, a positive size within the limits, and rows that fit the buffer.
inline bool IsUsable(const Pixels& p) {
    if (p.width <= 0 || p.height <= 0 || p.width > kMaxSide || p.height > kMaxSide) return false;
    if (p.bitsPerPixel != 24 && p.bitsPerPixel != 8) return false;
    if (std::int64_t{p.width} * p.height > kMaxPixels) return false;
    if (p.stride < p.width * p.BytesPerPixel()) return false;
    return p.data.size() >= static_cast<std::size_t>(p.stride) * static_cast<std::size_t>(p.height);
}

inline std::int64_t PixelCount(const Pixels& p) { return std::int64_t{p.width} * p.height; }
inline int RowBytes(const Pixels& p) { return p.width * p.BytesPerPixel(); }

inline std::uint8_t ClampToByte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// BT.601 luma in 8-bit fixed point: the weights 77, 150 and 29 add up to 256,
// so white stays 255 and a grey pixel keeps its level.
inline std::uint8_t Luma(int blue, int green, int red) {
    return static_cast<std::uint8_t>((29 * blue + 150 * green + 77 * red + 128) >> 8);
}

// Calls fn(row, rowBytes) for every row, split into bands across threads for
// large pictures. fn must only touch the row it is given.
template <class RowFn>
void ForEachRow(Pixels& p, RowFn fn) {
    const int rowBytes = RowBytes(p);
    ForEachBand(p.height, PixelCount(p), [&](int first, int end) {
        for (int y = first; y < end; ++y) fn(p.Row(y), rowBytes);
    });
}

// Runs an effect body, turning a failed allocation into a false result.
template <class Body>
bool Guarded(Body body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace imaging::effects::detail
