/*
 * Measures how far two pictures differ, as a mean over their bytes. Average checks that the shapes
 * match, opens both pictures, reads them row by row into two member buffers and adds up what
 * SumOfAbsoluteDifferences returns for each pair of rows. As each call overwrites those buffers,
 * one object cannot run two comparisons at once.
 */
#include "FrameDifference.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::uint64_t SumOfAbsoluteDifferences(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    const std::uint8_t* pa = a.data();
    const std::uint8_t* pb = b.data();
    std::size_t i = 0;
    std::uint64_t sum = 0;
#if defined(__SSE2__)
    // psadbw sums |a - b| of eight byte pairs into each 64-bit half; two
    // accumulators keep two loads in flight. A half gains at most 8 x 255
    // per step, far from overflowing 64 bits.
    __m128i acc0 = _mm_setzero_si128();
    __m128i acc1 = _mm_setzero_si128();
    // The three loops share i, each going on where the last stopped: 55 bytes take one step of 32,
    // one of 16 and 7 single bytes. The loads are unaligned ones because a span may start at any
    // address.
    for (; i + 32 <= n; i += 32) {
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pa + i));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pb + i));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pa + i + 16));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pb + i + 16));
        acc0 = _mm_add_epi64(acc0, _mm_sad_epu8(a0, b0));
        acc1 = _mm_add_epi64(acc1, _mm_sad_epu8(a1, b1));
    }
    for (; i + 16 <= n; i += 16) {
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pa + i));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pb + i));
        acc0 = _mm_add_epi64(acc0, _mm_sad_epu8(a0, b0));
    }
    const __m128i acc = _mm_add_epi64(acc0, acc1);
    // Each half of acc holds part of the sum; the unpack brings the upper half down to where it
    // can be read.
    sum = static_cast<std::uint64_t>(_mm_cvtsi128_si64(acc)) +
          static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(acc, acc)));
#endif
    // Without SSE2 i is still 0 here, and this loop does all the work.
    for (; i < n; ++i) sum += static_cast<std::uint64_t>(pa[i] > pb[i] ? pa[i] - pb[i] : pb[i] - pa[i]);
    return sum;
}

std::optional<int> CFrameDifference::Average(LBitmapBase& picture, LBitmapBase& reference) {
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    const int bytesPerLine = picture.GetBytesPerLine();
    // Ruling out zero sizes here also keeps the division at the end from dividing by 0.
    if (width <= 0 || height <= 0 || bytesPerLine <= 0 || reference.GetWidth() != width ||
        reference.GetHeight() != height || reference.GetBytesPerLine() != bytesPerLine) {
        return std::nullopt;
    }

    // The two results are kept apart so that only a picture that was opened is released. If either
    // fails to open, no row is read and the average is 0, not nullopt.
    const bool pictureOpen = picture.Access() == imaging::kSuccess;
    const bool referenceOpen = reference.Access() == imaging::kSuccess;
    std::uint64_t sum = 0;
    if (pictureOpen && referenceOpen) {
        for (int y = 0; y < height; ++y) {
            // A failed GetRow empties its buffer, and an empty buffer adds nothing.
            picture.GetRow(m_row, y);
            reference.GetRow(m_referenceRow, y);
            const std::span<const std::uint8_t> row(m_row.Bytes());
            const std::span<const std::uint8_t> referenceRow(m_referenceRow.Bytes());
            const std::size_t line = static_cast<std::size_t>(bytesPerLine);
            sum += SumOfAbsoluteDifferences(row.first(row.size() < line ? row.size() : line), referenceRow);
        }
    }
    if (referenceOpen) reference.Release();
    if (pictureOpen) picture.Release();

    const std::uint64_t count = static_cast<std::uint64_t>(bytesPerLine) * static_cast<std::uint64_t>(height);
    // Fits an int, since a mean of byte differences is at most 255. The fraction is dropped: 1999
    // over 1000 bytes gives 1.
    return static_cast<int>(sum / count);
}
