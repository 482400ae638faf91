#include "imaging/effects/RowKernels.h"

#include "imaging/effects/PixelRows.h"
#include "imaging/effects/VectorLevel.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace imaging::effects::detail {

namespace {

// GCC vectorises this loop only with byte shuffles, which the x86-64 base
// lacks: it is built twice, for the base and for AVX2.
[[gnu::always_inline]] inline void SpreadRowLoop(const std::uint8_t* __restrict levels, std::uint8_t* __restrict bgr,
                                                 int width) {
    for (int x = 0; x < width; ++x) {
        bgr[3 * x] = levels[x];
        bgr[3 * x + 1] = levels[x];
        bgr[3 * x + 2] = levels[x];
    }
}

KIVO_AVX2_KERNEL void SpreadRowAvx2(const std::uint8_t* __restrict levels, std::uint8_t* __restrict bgr, int width) {
    SpreadRowLoop(levels, bgr, width);
}

const bool kSpreadAvx2 = CanUse(VectorSet::Avx2);

}  // namespace

void SpreadRow(const std::uint8_t* __restrict levels, std::uint8_t* __restrict bgr, int width) {
    if (kSpreadAvx2)
        SpreadRowAvx2(levels, bgr, width);
    else
        SpreadRowLoop(levels, bgr, width);
}

}  // namespace imaging::effects::detail

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KIVO_X86_KERNELS 1
#endif

namespace imaging::effects::detail {

namespace {

void ReverseBytes(std::uint8_t* left, std::uint8_t* right) {  // [left, right)
    std::reverse(left, right);
}

void ReversePixels3(std::uint8_t* left, std::uint8_t* right) {  // [left, right), whole pixels
    for (right -= 3; left < right; left += 3, right -= 3) {
        std::swap_ranges(left, left + 3, right);
    }
}

#if KIVO_X86_KERNELS
// Both ends of the row move inward 16 bytes (one byte) or 15 bytes (five
// pixels) a step: the chunk from each end is shuffled into reverse order and
// stored at the other end. A three-byte step stores 16 bytes of which the
// 16th belongs to the middle still to be done; it is put back from the load.
[[gnu::target("ssse3")]] void ReverseRowShuffled(std::uint8_t* row, int width, int bytesPerPixel) {
    std::uint8_t* left = row;
    std::uint8_t* right = row + static_cast<std::ptrdiff_t>(width) * bytesPerPixel;  // one past the end
    if (bytesPerPixel == 1) {
        const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
        for (; right - left >= 32; left += 16, right -= 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(right - 16));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(left), _mm_shuffle_epi8(b, reverse));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(right - 16), _mm_shuffle_epi8(a, reverse));
        }
        ReverseBytes(left, right);
        return;
    }
    // a holds [left, left + 16): five pixels and the middle's first byte.
    // b holds [right - 16, right): the middle's last byte and five pixels.
    const __m128i fromRightChunk =  // b's pixels 4..0 into bytes 0..14; byte 15 zero
        _mm_setr_epi8(13, 14, 15, 10, 11, 12, 7, 8, 9, 4, 5, 6, 1, 2, 3, -128);
    const __m128i fromLeftChunk =  // a's pixels 4..0 into bytes 1..15; byte 0 zero
        _mm_setr_epi8(-128, 12, 13, 14, 9, 10, 11, 6, 7, 8, 3, 4, 5, 0, 1, 2);
    const __m128i lastByte = _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1);
    const __m128i firstByte = _mm_setr_epi8(-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (; right - left >= 32; left += 15, right -= 15) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(right - 16));
        const __m128i toLeft = _mm_or_si128(_mm_shuffle_epi8(b, fromRightChunk), _mm_and_si128(a, lastByte));
        const __m128i toRight = _mm_or_si128(_mm_shuffle_epi8(a, fromLeftChunk), _mm_and_si128(b, firstByte));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(left), toLeft);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(right - 16), toRight);
    }
    ReversePixels3(left, right);
}

const bool kHasShuffles = CanUse(VectorSet::Ssse3);
#endif

}  // namespace

void ReverseRow(std::uint8_t* row, int width, int bytesPerPixel) {
#if KIVO_X86_KERNELS
    if (kHasShuffles) {
        ReverseRowShuffled(row, width, bytesPerPixel);
        return;
    }
#endif
    std::uint8_t* end = row + static_cast<std::ptrdiff_t>(width) * bytesPerPixel;
    if (bytesPerPixel == 1) ReverseBytes(row, end);
    else ReversePixels3(row, end);
}

}  // namespace imaging::effects::detail

namespace imaging::effects::detail {

namespace {

void MapBytesPlain(std::uint8_t* __restrict bytes, int count, const std::array<std::uint8_t, 256>& table) {
    for (int i = 0; i < count; ++i) bytes[i] = table[bytes[i]];
}

#if KIVO_X86_KERNELS
// Two two-register permutes look up the low and the high half of the table
// by the byte's low 7 bits; its top bit picks between them.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void MapBytesPermuted(std::uint8_t* bytes, int count,
                                                                  const std::array<std::uint8_t, 256>& table) {
    const __m512i t0 = _mm512_loadu_si512(table.data());
    const __m512i t1 = _mm512_loadu_si512(table.data() + 64);
    const __m512i t2 = _mm512_loadu_si512(table.data() + 128);
    const __m512i t3 = _mm512_loadu_si512(table.data() + 192);
    int i = 0;
    for (; i + 64 <= count; i += 64) {
        const __m512i v = _mm512_loadu_si512(bytes + i);
        const __m512i low = _mm512_permutex2var_epi8(t0, v, t1);
        const __m512i high = _mm512_permutex2var_epi8(t2, v, t3);
        _mm512_storeu_si512(bytes + i, _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high));
    }
    MapBytesPlain(bytes + i, count - i, table);
}

const bool kHasPermutes = CanUse(VectorSet::Avx512);
#endif

}  // namespace

void MapBytes(std::uint8_t* bytes, int count, const std::array<std::uint8_t, 256>& table) {
#if KIVO_X86_KERNELS
    if (kHasPermutes) {
        MapBytesPermuted(bytes, count, table);
        return;
    }
#endif
    MapBytesPlain(bytes, count, table);
}

}  // namespace imaging::effects::detail

namespace imaging::effects::detail {

namespace {

void LumaRowPlain(const std::uint8_t* __restrict bgr, std::uint8_t* __restrict grey, int width) {
    for (int x = 0; x < width; ++x) grey[x] = Luma(bgr[3 * x], bgr[3 * x + 1], bgr[3 * x + 2]);
}

#if KIVO_X86_KERNELS
// Luma of 16 pixels in 16-bit lanes, pixels 0-7 in the low 128-bit half and
// 8-15 in the high one. Blue and red are paired up for one unsigned-by-signed
// byte multiply-add (29 B + 77 R, at most 27030), green is multiplied by 150
// in 16 bits; with the rounding 128 the sum stays below 2^16, so the unsigned
// shift by 8 gives the same level as Luma. Byte shuffles work inside 128-bit
// halves, so each half takes its eight pixels (24 bytes) from two
// overlapping 16-byte loads: pixels 0-4 from the first, 5-7 from the second,
// 8 bytes further on.
[[gnu::target("avx2")]] inline __m256i SixteenLevels(const std::uint8_t* px) {
    const __m256i blueRedFromFirst = _mm256_setr_epi8(0, 2, 3, 5, 6, 8, 9, 11, 12, 14, -1, -1, -1, -1, -1, -1,  //
                                                      0, 2, 3, 5, 6, 8, 9, 11, 12, 14, -1, -1, -1, -1, -1, -1);
    const __m256i blueRedFromSecond = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 7, 9, 10, 12, 13, 15,  //
                                                       -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 7, 9, 10, 12, 13, 15);
    const __m256i greenFromFirst = _mm256_setr_epi8(1, -1, 4, -1, 7, -1, 10, -1, 13, -1, -1, -1, -1, -1, -1, -1,  //
                                                    1, -1, 4, -1, 7, -1, 10, -1, 13, -1, -1, -1, -1, -1, -1, -1);
    const __m256i greenFromSecond = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 8, -1, 11, -1, 14, -1,  //
                                                     -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 8, -1, 11, -1, 14, -1);
    const __m256i blueRedWeights = _mm256_set1_epi16(static_cast<short>(29 | (77 << 8)));
    const __m256i greenWeight = _mm256_set1_epi16(150);
    const __m256i rounding = _mm256_set1_epi16(128);

    const __m256i first =
        _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(px + 24), reinterpret_cast<const __m128i*>(px));
    const __m256i second =
        _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(px + 32), reinterpret_cast<const __m128i*>(px + 8));
    const __m256i blueRed =
        _mm256_or_si256(_mm256_shuffle_epi8(first, blueRedFromFirst), _mm256_shuffle_epi8(second, blueRedFromSecond));
    const __m256i green =
        _mm256_or_si256(_mm256_shuffle_epi8(first, greenFromFirst), _mm256_shuffle_epi8(second, greenFromSecond));
    const __m256i sum = _mm256_add_epi16(_mm256_maddubs_epi16(blueRed, blueRedWeights),
                                         _mm256_add_epi16(_mm256_mullo_epi16(green, greenWeight), rounding));
    return _mm256_srli_epi16(sum, 8);
}

// 32 pixels a step; returns how many pixels it did.
[[gnu::target("avx2")]] int LumaRowAvx2(const std::uint8_t* bgr, std::uint8_t* grey, int width) {
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        const std::uint8_t* px = bgr + static_cast<std::ptrdiff_t>(x) * 3;
        // The pack interleaves the halves as 0-7, 16-23 | 8-15, 24-31.
        const __m256i levels = _mm256_packus_epi16(SixteenLevels(px), SixteenLevels(px + 48));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(grey + x), _mm256_permute4x64_epi64(levels, 0xD8));
    }
    return x;
}

const bool kHasAvx2 = CanUse(VectorSet::Avx2);
#endif

}  // namespace

void LumaRow(const std::uint8_t* bgr, std::uint8_t* grey, int width) {
    int done = 0;
#if KIVO_X86_KERNELS
    if (kHasAvx2) done = LumaRowAvx2(bgr, grey, width);
#endif
    LumaRowPlain(bgr + static_cast<std::ptrdiff_t>(done) * 3, grey + done, width - done);
}

}  // namespace imaging::effects::detail
