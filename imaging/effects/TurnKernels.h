#pragma once
// The inner loops of Rotate: bilinear sampling of a free turn and the pixel
// moves of a quarter turn, in vector registers where the processor has them
// (VectorLevel.h). Every path gives the bytes of the plain per-pixel rule.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "imaging/Pixels.h"

namespace imaging::effects::detail {

// Source positions of a free turn are 32.32 fixed point: a step across a
// whole row adds up less than 1e-5 of a pixel of rounding error.
inline constexpr int kTurnFractionBits = 32;

// Bilinear sample at source position (x, y) in 32.32 fixed point; kClamp
// repeats the edge pixels for positions within half a pixel of the border.
template <int kBytes, bool kClamp>
void SamplePixel(const Pixels& in, std::int64_t x, std::int64_t y, std::uint8_t* __restrict px) {
    const auto x0 = static_cast<int>(x >> kTurnFractionBits);  // floor, may be -1 when clamping
    const auto y0 = static_cast<int>(y >> kTurnFractionBits);
    const auto fx = static_cast<int>((x >> (kTurnFractionBits - 8)) & 0xFF);
    const auto fy = static_cast<int>((y >> (kTurnFractionBits - 8)) & 0xFF);
    int left = x0 * kBytes;
    int right = left + kBytes;
    const std::uint8_t* upper = nullptr;
    const std::uint8_t* lower = nullptr;
    if constexpr (kClamp) {
        left = std::max(x0, 0) * kBytes;
        right = std::min(x0 + 1, in.width - 1) * kBytes;
        upper = in.Row(std::max(y0, 0));
        lower = in.Row(std::min(y0 + 1, in.height - 1));
    } else {
        upper = in.Row(y0);
        lower = upper + in.stride;
    }
    for (int c = 0; c < kBytes; ++c) {
        // Across first, then down: the same sum as the four corner weights.
        const int top = upper[left + c] * (256 - fx) + upper[right + c] * fx;
        const int bottom = lower[left + c] * (256 - fx) + lower[right + c] * fx;
        px[c] = static_cast<std::uint8_t>((top * (256 - fy) + bottom * fy + 32768) >> 16);
    }
}

// SamplePixel<3, false> for the pixels [from, to) of a row of a 24-bit
// picture, pixel i at source position (x + i dx, y + i dy), all of whose four
// neighbours exist. Pixels up to `limit` may be written (the stores of a
// pixel reach into the next one). `ahead` is the byte offset from a pixel's
// source to that of the pixel a few rows below, fetched into cache early.
// False, nothing written, when the processor has no vector path for it.
bool SampleInnerSpan3(const Pixels& in, std::uint8_t* out, int from, int to, int limit, std::int64_t x, std::int64_t y,
                      std::int64_t dx, std::int64_t dy, std::ptrdiff_t ahead);

// Four rows of a quarter turn of a 24-bit picture, four by four pixels, into
// `out` (the first new pixel of the top row; rows `outStride` apart): `at` is
// the source offset of that pixel, `step` the source offset from one new
// pixel to the one on its right: minus the source stride for a clockwise
// turn, plus it for an anticlockwise one. Returns
// the pixels done a row, a multiple of four up to `count`; the caller does
// the rest (all of them when the processor has no vector path for it).
int TurnFourRows3(const Pixels& in, std::ptrdiff_t at, std::ptrdiff_t step, std::uint8_t* out,
                  std::ptrdiff_t outStride, int count);

}  // namespace imaging::effects::detail
