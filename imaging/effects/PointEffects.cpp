// Effects that map every byte on its own: Invert, ChangeIntensity and
// ChangeContrast. The same map serves the three channels of a 24-bit picture
// and the grey level of an 8-bit one.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "imaging/effects/Effects.h"
#include "imaging/effects/PixelRows.h"
#include "imaging/effects/RowKernels.h"

namespace imaging::effects {

namespace {

using detail::ClampToByte;

void ApplyTable(Pixels& p, const std::array<std::uint8_t, 256>& table) {
    detail::ForEachRow(p, [&table](std::uint8_t* row, int count) { detail::MapBytes(row, count, table); });
}

// The contrast factor in 8-bit fixed point: (1000 + c) / 1000 below 0, down
// to 0 (flat grey); 1000 / (1000 - c) above 0, capped at 255 so that change
// 1000 sends every level but 128 to black or white.
int ContrastFactor(int change) {
    constexpr int kMaxFactor = 255 * 256;
    if (change <= 0) return (256 * (1000 + change) + 500) / 1000;
    if (change >= 1000) return kMaxFactor;
    const int rest = 1000 - change;
    return std::min(kMaxFactor, (256 * 1000 + rest / 2) / rest);
}

// Adds shift to every byte, clamped. GCC 12 does not turn the clamped add
// into the processor's saturating byte add, which does 16 bytes at once and
// is part of every x86-64 processor (SSE2).
void ShiftRow(std::uint8_t* __restrict row, int count, int shift) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i amount = _mm_set1_epi8(static_cast<char>(std::min(std::abs(shift), 255)));
    for (; i + 16 <= count; i += 16) {
        auto* at = reinterpret_cast<__m128i*>(row + i);
        const __m128i v = _mm_loadu_si128(at);
        _mm_storeu_si128(at, shift > 0 ? _mm_adds_epu8(v, amount) : _mm_subs_epu8(v, amount));
    }
#endif
    for (; i < count; ++i) row[i] = ClampToByte(row[i] + shift);
}

}  // namespace

bool Invert(Pixels& p) {
    if (!detail::IsUsable(p)) return false;
    detail::ForEachRow(p, [](std::uint8_t* __restrict row, int count) {
        for (int i = 0; i < count; ++i) row[i] = static_cast<std::uint8_t>(255 - row[i]);
    });
    return true;
}

bool ChangeIntensity(Pixels& p, int change) {
    if (!detail::IsUsable(p)) return false;
    change = std::clamp(change, -1000, 1000);
    const int shift = (change * 255 + (change < 0 ? -500 : 500)) / 1000;
    if (shift == 0) return true;
    detail::ForEachRow(p, [shift](std::uint8_t* __restrict row, int count) { ShiftRow(row, count, shift); });
    return true;
}

bool ChangeContrast(Pixels& p, int change) {
    if (!detail::IsUsable(p)) return false;
    const int factor = ContrastFactor(std::clamp(change, -1000, 1000));
    if (factor == 256) return true;
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) table[v] = ClampToByte(128 + (((v - 128) * factor + 128) >> 8));
    ApplyTable(p, table);
    return true;
}

}  // namespace imaging::effects
