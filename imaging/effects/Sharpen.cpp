// Sharpen: an unsharp mask over the 3x3 neighbourhood. Each byte moves away
// from (amount > 0) or toward (amount < 0) the mean of its 3x3 neighbourhood;
// edges repeat the outermost pixels.
#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    int i = 0;
#if defined(__SSE2__)
    // Eight bytes at a time in 16-bit lanes: the difference fits (|d| <= 2295)
    // and so does the weight (-7282..29127); the high half of the 32-bit
    // product plus bit 15 of its low half is the rounded shift by 16.
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i nine = _mm_set1_epi16(9);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= rowBytes; i += 8) {
        const __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(here + i)), zero);
        const __m128i total = _mm_add_epi16(
            _mm_add_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + i)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + i + kBytes))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + i + 2 * kBytes)));
        const __m128i d = _mm_sub_epi16(_mm_mullo_epi16(v, nine), total);
        const __m128i rounded = _mm_add_epi16(_mm_mulhi_epi16(d, w), _mm_srli_epi16(_mm_mullo_epi16(d, w), 15));
        const __m128i result = _mm_packus_epi16(_mm_add_epi16(v, rounded), zero);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), result);
    }
#endif
    for (; i < rowBytes; ++i) {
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
