#include "imaging/effects/RowKernels.h"

#include "imaging/effects/PixelRows.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace imaging::effects::detail {

KIVO_ROW_KERNEL void LumaRow(const std::uint8_t* __restrict bgr, std::uint8_t* __restrict grey, int width) {
    for (int x = 0; x < width; ++x) grey[x] = Luma(bgr[3 * x], bgr[3 * x + 1], bgr[3 * x + 2]);
}

KIVO_ROW_KERNEL void SpreadRow(const std::uint8_t* __restrict levels, std::uint8_t* __restrict bgr, int width) {
    for (int x = 0; x < width; ++x) {
        bgr[3 * x] = levels[x];
        bgr[3 * x + 1] = levels[x];
        bgr[3 * x + 2] = levels[x];
    }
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

const bool kHasShuffles = __builtin_cpu_supports("ssse3");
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

const bool kHasPermutes = __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw");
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
