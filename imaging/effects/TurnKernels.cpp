#include "imaging/effects/TurnKernels.h"

#include <algorithm>
#include <cstring>

#include "imaging/effects/VectorLevel.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KIVO_TURN_VECTORS 1
#endif

namespace imaging::effects::detail {

#if defined(KIVO_TURN_VECTORS)
namespace {

// SamplePixel<3, false> for the pixels [from, to) of a row, one pixel a step
// in vector registers: the pixel and its right neighbour come in one 8-byte
// load from each of the two source rows, byte shuffles pair each byte with
// its right neighbour in 16-bit lanes, one multiply-add per pair gives the
// across sums and two 32-bit multiplies the down sum. Every product and sum
// is the scalar one, so the bytes are the same. A load that would end past
// the picture's memory (the last row's right edge) takes the scalar path.
[[gnu::target("sse4.1")]] void SampleInner3(const Pixels& in, std::uint8_t* __restrict out, int from, int to,
                                            int limit, std::int64_t x, std::int64_t y, std::int64_t dx,
                                            std::int64_t dy) {
    const std::uint8_t* source = in.data.data();
    const auto size = static_cast<std::ptrdiff_t>(in.data.size());
    const auto stride = static_cast<std::ptrdiff_t>(in.stride);
    // Upper row bytes in 0..7, lower row bytes in 8..15: pixel bytes 0..2,
    // the right neighbour's 3..5. -1 (0x80) gives a zero byte.
    const __m128i firstPairs = _mm_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, 8, -1, 11, -1);
    const __m128i secondPairs = _mm_setr_epi8(9, -1, 12, -1, 10, -1, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i gather = _mm_setr_epi8(0, 4, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i rounding = _mm_set1_epi32(32768);
    x += from * dx;
    y += from * dy;
    for (int i = from; i < to; ++i, x += dx, y += dy) {
        const auto x0 = static_cast<std::ptrdiff_t>(x >> kTurnFractionBits);
        const auto y0 = static_cast<std::ptrdiff_t>(y >> kTurnFractionBits);
        const std::ptrdiff_t at = y0 * stride + 3 * x0;
        std::uint8_t* px = out + 3 * i;
        if (at + stride + 8 > size) {
            SamplePixel<3, false>(in, x, y, px);
            continue;
        }
        const auto fx = static_cast<int>((x >> (kTurnFractionBits - 8)) & 0xFF);
        const auto fy = static_cast<int>((y >> (kTurnFractionBits - 8)) & 0xFF);
        std::uint64_t upper = 0;
        std::uint64_t lower = 0;
        std::memcpy(&upper, source + at, 8);
        std::memcpy(&lower, source + at + stride, 8);
        const __m128i rows = _mm_set_epi64x(static_cast<long long>(lower), static_cast<long long>(upper));
        // Weights (256 - fx, fx) in each 32-bit lane, low half first.
        const __m128i across = _mm_set1_epi32((fx << 16) | (256 - fx));
        // [top0, top1, top2, bottom0] and [bottom1, bottom2, 0, 0].
        const __m128i first = _mm_madd_epi16(_mm_shuffle_epi8(rows, firstPairs), across);
        const __m128i second = _mm_madd_epi16(_mm_shuffle_epi8(rows, secondPairs), across);
        const __m128i bottom = _mm_alignr_epi8(second, first, 12);
        const __m128i sum = _mm_add_epi32(_mm_add_epi32(_mm_mullo_epi32(first, _mm_set1_epi32(256 - fy)),
                                                        _mm_mullo_epi32(bottom, _mm_set1_epi32(fy))),
                                          rounding);
        const auto bytes = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi8(_mm_srli_epi32(sum, 16), gather)));
        // Four bytes where the next pixel, written later by this call or the
        // caller, takes the fourth.
        if (i + 1 < limit) {
            std::memcpy(px, &bytes, 4);
        } else {
            std::memcpy(px, &bytes, 3);
        }
    }
}

// Two pixels of SampleInner3, one in each 128-bit lane of `rows` (its upper
// and lower source bytes), the same sums: the bytes of each pixel in the
// low three 32-bit lanes of its half.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i SampleTwo3(__m256i rows, __m256i across, __m256i up,
                                                                      __m256i down) {
    const __m256i firstPairs =
        _mm256_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, 8, -1, 11, -1, 0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5,
                         -1, 8, -1, 11, -1);
    const __m256i secondPairs =
        _mm256_setr_epi8(9, -1, 12, -1, 10, -1, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, 9, -1, 12, -1, 10, -1, 13, -1,
                         -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i first = _mm256_madd_epi16(_mm256_shuffle_epi8(rows, firstPairs), across);
    const __m256i second = _mm256_madd_epi16(_mm256_shuffle_epi8(rows, secondPairs), across);
    const __m256i bottom = _mm256_alignr_epi8(second, first, 12);
    const __m256i sum = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(first, up), _mm256_mullo_epi32(bottom, down)),
                                         _mm256_set1_epi32(32768));
    return _mm256_srli_epi32(sum, 16);
}

// Bits 24 to 55 of eight 32.32 positions, four in each of `low` and `high`
// (pixels 0, 1, 4, 5 and 2, 3, 6, 7), in pixel order: the whole pixel
// times 256 plus the 8-bit fraction.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i PixelAndFraction(__m256i low, __m256i high) {
    return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(_mm256_srli_epi64(low, 24)),
                                                 _mm256_castsi256_ps(_mm256_srli_epi64(high, 24)), 0x88));
}

// The 16 source bytes of SampleInner3 for the pixels at offsets a (low lane)
// and b (high lane).
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i SourceBytes(const std::uint8_t* source, std::ptrdiff_t stride,
                                                                       std::int32_t a, std::int32_t b) {
    std::uint64_t words[4];
    std::memcpy(&words[0], source + a, 8);
    std::memcpy(&words[1], source + a + stride, 8);
    std::memcpy(&words[2], source + b, 8);
    std::memcpy(&words[3], source + b + stride, 8);
    return _mm256_setr_epi64x(static_cast<long long>(words[0]), static_cast<long long>(words[1]),
                              static_cast<long long>(words[2]), static_cast<long long>(words[3]));
}

// SampleInner3 eight pixels a step. The positions stay 32.32 fixed point in
// 64-bit lanes; their whole pixel and 8-bit fraction (bits 24 and up) make
// one 32-bit lane a pixel, from which the byte offsets, the weights and the
// loads follow. Each pair of pixels then takes SampleInner3's sums in the two
// lanes of a 256-bit register, and the 24 result bytes are stored exactly.
// Offsets are 32-bit: the caller keeps pictures of 2 GB or more off this
// path. A group with a load past the picture's end, and the last pixels of
// the span, go to SampleInner3. `ahead` is a byte offset to the source of
// the pixels a few rows further down, which is fetched into cache while
// this row is sampled: those rows read new source lines that a tile's
// walk across the picture at an angle leaves the processor no pattern to
// guess.
[[gnu::target("avx2")]] void SampleInner3Wide(const Pixels& in, std::uint8_t* __restrict out, int from, int to,
                                              int limit, std::int64_t x, std::int64_t y, std::int64_t dx,
                                              std::int64_t dy, std::ptrdiff_t ahead) {
    const std::uint8_t* source = in.data.data();
    const auto stride = static_cast<std::ptrdiff_t>(in.stride);
    const auto base = reinterpret_cast<std::uintptr_t>(source);
    // The last offset whose lower 8-byte load ends within the picture.
    const auto size = static_cast<std::ptrdiff_t>(in.data.size());
    const __m256i lastLoad = _mm256_set1_epi32(static_cast<std::int32_t>(size - stride - 8));
    const __m256i strides = _mm256_set1_epi32(in.stride);
    const __m256i fraction = _mm256_set1_epi32(0xFF);
    const __m256i whole = _mm256_set1_epi32(256);
    // 64-bit lanes for the pixels 0, 1, 4, 5 and 2, 3, 6, 7 of a step, so that
    // taking the low halves of both gives the pixels in order.
    const std::int64_t sx = x + from * dx;
    const std::int64_t sy = y + from * dy;
    __m256i xLow = _mm256_setr_epi64x(sx, sx + dx, sx + 4 * dx, sx + 5 * dx);
    __m256i xHigh = _mm256_setr_epi64x(sx + 2 * dx, sx + 3 * dx, sx + 6 * dx, sx + 7 * dx);
    __m256i yLow = _mm256_setr_epi64x(sy, sy + dy, sy + 4 * dy, sy + 5 * dy);
    __m256i yHigh = _mm256_setr_epi64x(sy + 2 * dy, sy + 3 * dy, sy + 6 * dy, sy + 7 * dy);
    const __m256i xStep = _mm256_set1_epi64x(8 * dx);
    const __m256i yStep = _mm256_set1_epi64x(8 * dy);
    const __m256i compact = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8,
                                             9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i joined = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    int i = from;
    for (; i + 8 <= to; i += 8) {
        const __m256i xs = PixelAndFraction(xLow, xHigh);
        const __m256i ys = PixelAndFraction(yLow, yHigh);
        xLow = _mm256_add_epi64(xLow, xStep);
        xHigh = _mm256_add_epi64(xHigh, xStep);
        yLow = _mm256_add_epi64(yLow, yStep);
        yHigh = _mm256_add_epi64(yHigh, yStep);
        const __m256i left = _mm256_srli_epi32(xs, 8);
        const __m256i offsets = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(ys, 8), strides),
                                                 _mm256_add_epi32(left, _mm256_add_epi32(left, left)));
        if (_mm256_movemask_epi8(_mm256_cmpgt_epi32(offsets, lastLoad)) != 0) {
            SampleInner3(in, out, i, i + 8, limit, x, y, dx, dy);
            continue;
        }
        alignas(32) std::int32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), offsets);
#pragma GCC unroll 8
        for (const std::int32_t a : at) {
            __builtin_prefetch(reinterpret_cast<const void*>(base + static_cast<std::uintptr_t>(a + ahead)));
        }
        const __m256i fx = _mm256_and_si256(xs, fraction);
        const __m256i fy = _mm256_and_si256(ys, fraction);
        const __m256i across = _mm256_or_si256(_mm256_slli_epi32(fx, 16), _mm256_sub_epi32(whole, fx));
        const __m256i up = _mm256_sub_epi32(whole, fy);
        const __m256i s0 = SampleTwo3(SourceBytes(source, stride, at[0], at[4]), _mm256_shuffle_epi32(across, 0x00),
                                      _mm256_shuffle_epi32(up, 0x00), _mm256_shuffle_epi32(fy, 0x00));
        const __m256i s1 = SampleTwo3(SourceBytes(source, stride, at[1], at[5]), _mm256_shuffle_epi32(across, 0x55),
                                      _mm256_shuffle_epi32(up, 0x55), _mm256_shuffle_epi32(fy, 0x55));
        const __m256i s2 = SampleTwo3(SourceBytes(source, stride, at[2], at[6]), _mm256_shuffle_epi32(across, 0xAA),
                                      _mm256_shuffle_epi32(up, 0xAA), _mm256_shuffle_epi32(fy, 0xAA));
        const __m256i s3 = SampleTwo3(SourceBytes(source, stride, at[3], at[7]), _mm256_shuffle_epi32(across, 0xFF),
                                      _mm256_shuffle_epi32(up, 0xFF), _mm256_shuffle_epi32(fy, 0xFF));
        // Bytes of pixels 0 to 3 in the low lane, 4 to 7 in the high one,
        // four a pixel; then three a pixel, 24 in a row.
        const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(s0, s1), _mm256_packus_epi32(s2, s3));
        const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(bytes, compact), joined);
        std::uint8_t* px = out + 3 * i;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px), _mm256_castsi256_si128(packed));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(px + 16), _mm256_extracti128_si256(packed, 1));
    }
    SampleInner3(in, out, i, to, limit, x, y, dx, dy);
}

// Four rows of a quarter turn of a 24-bit picture, four by four pixels:
// `at` is the source offset of the first new pixel of the top row, `step`
// the source offset from one new pixel to the one on its right. Each of the
// four source rows of a block comes in one 16-byte load (four pixels and
// four bytes beyond), the pixels spread to four bytes each, a 32-bit
// transpose turns the rows into columns, and each new row is packed back to
// 12 bytes and stored exactly. Returns the pixels done a row: `count` less
// the last three at most, and blocks from the first whose loads would pass
// the end of the source.
template <bool kClockwise>
[[gnu::target("ssse3")]] int FourRows3(const std::uint8_t* source, std::ptrdiff_t sourceBytes, std::ptrdiff_t at,
                                       std::ptrdiff_t step, std::uint8_t* out, std::ptrdiff_t outStride, int count) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    // Clockwise, the new rows go right along the source rows; anticlockwise
    // left, so the four source pixels end at `at`.
    std::ptrdiff_t first = kClockwise ? at : at - 9;
    const std::ptrdiff_t lastLoad = sourceBytes - 16 - std::max<std::ptrdiff_t>(0, 3 * step);
    const auto store = [](std::uint8_t* px, __m128i row) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(px), row);
        const auto last = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(row, 8)));
        std::memcpy(px + 8, &last, 4);
    };
    int done = 0;
    for (; done + 4 <= count && first <= lastLoad; done += 4, first += 4 * step, out += 12) {
        const auto* from = reinterpret_cast<const __m128i*>(source + first);
        const auto* next = reinterpret_cast<const __m128i*>(source + first + step);
        const auto* third = reinterpret_cast<const __m128i*>(source + first + 2 * step);
        const auto* fourth = reinterpret_cast<const __m128i*>(source + first + 3 * step);
        const __m128i row0 = _mm_shuffle_epi8(_mm_loadu_si128(from), spread);
        const __m128i row1 = _mm_shuffle_epi8(_mm_loadu_si128(next), spread);
        const __m128i row2 = _mm_shuffle_epi8(_mm_loadu_si128(third), spread);
        const __m128i row3 = _mm_shuffle_epi8(_mm_loadu_si128(fourth), spread);
        const __m128i low01 = _mm_unpacklo_epi32(row0, row1);
        const __m128i low23 = _mm_unpacklo_epi32(row2, row3);
        const __m128i high01 = _mm_unpackhi_epi32(row0, row1);
        const __m128i high23 = _mm_unpackhi_epi32(row2, row3);
        // Columns 0 to 3 of the loaded pixels, each now a row of four.
        const __m128i column0 = _mm_shuffle_epi8(_mm_unpacklo_epi64(low01, low23), pack);
        const __m128i column1 = _mm_shuffle_epi8(_mm_unpackhi_epi64(low01, low23), pack);
        const __m128i column2 = _mm_shuffle_epi8(_mm_unpacklo_epi64(high01, high23), pack);
        const __m128i column3 = _mm_shuffle_epi8(_mm_unpackhi_epi64(high01, high23), pack);
        store(out, kClockwise ? column0 : column3);
        store(out + outStride, kClockwise ? column1 : column2);
        store(out + 2 * outStride, kClockwise ? column2 : column1);
        store(out + 3 * outStride, kClockwise ? column3 : column0);
    }
    return done;
}

const bool kHasSsse3 = CanUse(VectorSet::Ssse3);
const bool kHasSse41 = CanUse(VectorSet::Sse41);
const bool kHasAvx2 = CanUse(VectorSet::Avx2);
// Pictures smaller than this have byte offsets of 32 bits.
constexpr std::size_t kWideOffsets = std::size_t{1} << 31;

}  // namespace

bool SampleInnerSpan3(const Pixels& in, std::uint8_t* out, int from, int to, int limit, std::int64_t x, std::int64_t y,
                      std::int64_t dx, std::int64_t dy, std::ptrdiff_t ahead) {
    if (kHasAvx2 && in.data.size() < kWideOffsets) {
        SampleInner3Wide(in, out, from, to, limit, x, y, dx, dy, ahead);
        return true;
    }
    if (!kHasSse41) return false;
    SampleInner3(in, out, from, to, limit, x, y, dx, dy);
    return true;
}

int TurnFourRows3(const Pixels& in, std::ptrdiff_t at, std::ptrdiff_t step, std::uint8_t* out,
                  std::ptrdiff_t outStride, int count) {
    if (!kHasSsse3) return 0;
    const std::uint8_t* source = in.data.data();
    const auto sourceBytes = static_cast<std::ptrdiff_t>(in.data.size());
    return step < 0 ? FourRows3<true>(source, sourceBytes, at, step, out, outStride, count)
                    : FourRows3<false>(source, sourceBytes, at, step, out, outStride, count);
}

#else

bool SampleInnerSpan3(const Pixels&, std::uint8_t*, int, int, int, std::int64_t, std::int64_t, std::int64_t,
                      std::int64_t, std::ptrdiff_t) {
    return false;
}

int TurnFourRows3(const Pixels&, std::ptrdiff_t, std::ptrdiff_t, std::uint8_t*, std::ptrdiff_t, int) { return 0; }

#endif

}  // namespace imaging::effects::detail
