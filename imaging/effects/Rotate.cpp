// Rotate: turns the picture about its centre, clockwise for positive angles.
// Quarter turns move pixels exactly; other angles sample the source
// bilinearly at the centre of each new pixel. Points that fall outside the
// source get the fill colour.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "imaging/effects/EffectThreads.h"
#include "imaging/effects/Effects.h"
#include "imaging/effects/PixelRows.h"
#include "imaging/effects/VectorLevel.h"
#include "imaging/effects/RowKernels.h"
#include "imaging/effects/SpareMemory.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KIVO_ROTATE_SHUFFLES 1
#endif

namespace imaging::effects {

namespace {

// The fill colour as the bytes of one pixel of the picture's depth.
using FillBytes = std::array<std::uint8_t, 3>;

FillBytes FillFor(const Pixels& p, std::uint32_t colorref) {
    const auto red = static_cast<std::uint8_t>(colorref & 0xFF);
    const auto green = static_cast<std::uint8_t>((colorref >> 8) & 0xFF);
    const auto blue = static_cast<std::uint8_t>((colorref >> 16) & 0xFF);
    if (p.bitsPerPixel == 8) {
        const std::uint8_t grey = detail::Luma(blue, green, red);
        return {grey, grey, grey};
    }
    return {blue, green, red};
}

int FloorHalf(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

// Pixels [from, to) of a row in the fill colour: one pixel, then copies of
// what is written so far, twice as long each time, unless a byte repeated
// will do.
template <int kBytes>
void FillSpan(std::uint8_t* row, int from, int to, const FillBytes& fill) {
    if (from >= to) return;
    std::uint8_t* start = row + kBytes * from;
    const auto bytes = static_cast<std::size_t>(kBytes) * static_cast<std::size_t>(to - from);
    if (kBytes == 1 || (fill[0] == fill[1] && fill[1] == fill[2])) {
        std::memset(start, fill[0], bytes);
        return;
    }
    std::memcpy(start, fill.data(), kBytes);
    for (std::size_t done = kBytes; done < bytes; done *= 2) std::memcpy(start + done, start, std::min(done, bytes - done));
}

#if defined(KIVO_ROTATE_SHUFFLES)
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
[[gnu::target("ssse3")]] int TurnFourRows3(const std::uint8_t* source, std::ptrdiff_t sourceBytes,
                                           std::ptrdiff_t at, std::ptrdiff_t step, std::uint8_t* out,
                                           std::ptrdiff_t outStride, int count) {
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
        const std::uint8_t* from = source + first;
        const __m128i row0 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), spread);
        const __m128i row1 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + step)), spread);
        const __m128i row2 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 2 * step)), spread);
        const __m128i row3 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 3 * step)), spread);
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

const bool kHasSsse3 = detail::CanUse(detail::VectorSet::Ssse3);
#endif

// A quarter turn (1 clockwise, 3 anticlockwise) into `out`, the turned
// picture placed with its top-left corner at (left, top) of `out`. Every byte
// of `out` but the row padding is written.
template <int kBytes>
void TurnQuarter(const Pixels& in, Pixels& out, int quarters, int left, int top, const FillBytes& fill) {
    // Tiles keep the column-wise reads of the source in cache.
    constexpr int kBlock = 64;
    const int xBegin = std::clamp(left, 0, out.width);
    const int xEnd = std::clamp(left + in.height, 0, out.width);
    const int yBegin = std::clamp(top, 0, out.height);
    const int yEnd = std::clamp(top + in.width, 0, out.height);
    // Moving one pixel right in `out` moves one source row up (clockwise)
    // or down.
    const auto stride = static_cast<std::ptrdiff_t>(in.stride);
    const std::ptrdiff_t step = quarters == 1 ? -stride : stride;
    const std::uint8_t* source = in.data.data();
    const auto sourceBytes = static_cast<std::ptrdiff_t>(in.data.size());
    // The source offset of the new pixel (x, y).
    const auto sourceAt = [&](int x, int y) {
        const int ty = y - top;
        const int tx = x - left;
        const int sx = quarters == 1 ? ty : in.width - 1 - ty;
        const int sy = quarters == 1 ? in.height - 1 - tx : tx;
        return sy * stride + kBytes * sx;
    };
    // The new pixels [from, to) of row y, one at a time.
    const auto copyRun = [&](int y, int from, int to) {
        std::ptrdiff_t at = sourceAt(from, y);
        std::uint8_t* px = out.Row(y) + kBytes * from;
        int x = from;
        if constexpr (kBytes == 3) {
            // Four bytes a pixel where the fourth may be read and written:
            // the next pixel overwrites it, and the source byte after the
            // pixel exists.
            for (; x + 1 < to; ++x, px += kBytes, at += step) {
                if (at + 4 > sourceBytes) break;
                std::memcpy(px, source + at, 4);
            }
        }
        for (; x < to; ++x, px += kBytes, at += step) {
            for (int c = 0; c < kBytes; ++c) px[c] = source[at + c];
        }
    };
    ForEachBand(out.height, detail::PixelCount(out), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            if (y < yBegin || y >= yEnd) {
                FillSpan<kBytes>(out.Row(y), 0, out.width, fill);
            } else {
                FillSpan<kBytes>(out.Row(y), 0, xBegin, fill);
                FillSpan<kBytes>(out.Row(y), xEnd, out.width, fill);
            }
        }
        const int coveredEnd = std::min(end, yEnd);
        for (int blockY = std::max(first, yBegin); blockY < coveredEnd; blockY += kBlock) {
            const int blockEndY = std::min(coveredEnd, blockY + kBlock);
            for (int blockX = xBegin; blockX < xEnd; blockX += kBlock) {
                const int blockEndX = std::min(xEnd, blockX + kBlock);
                int y = blockY;
#if defined(KIVO_ROTATE_SHUFFLES)
                if (kBytes == 3 && kHasSsse3) {
                    const auto turnFour = quarters == 1 ? TurnFourRows3<true> : TurnFourRows3<false>;
                    for (; y + 4 <= blockEndY; y += 4) {
                        const int x = blockX + turnFour(source, sourceBytes, sourceAt(blockX, y), step,
                                                        out.Row(y) + kBytes * blockX, out.stride, blockEndX - blockX);
                        for (int j = 0; j < 4; ++j) copyRun(y + j, x, blockEndX);
                    }
                }
#endif
                for (; y < blockEndY; ++y) copyRun(y, blockX, blockEndX);
            }
        }
    });
}

// Puts the replaced picture's memory aside for the next turn.
void ReplaceKeepingMemory(Pixels& p, Pixels&& turned) {
    std::swap(p, turned);
    detail::KeepSpareBlock(std::move(turned.data));
}

// A half turn in place: each row and its mirror row are reversed and swapped
// while both are in cache, one pass over the picture.
bool HalfTurn(Pixels& p) {
    const int height = p.height;
    const int width = p.width;
    const int bytes = p.BytesPerPixel();
    const int rowBytes = detail::RowBytes(p);
    ForEachBand((height + 1) / 2, detail::PixelCount(p), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            std::uint8_t* upper = p.Row(y);
            std::uint8_t* lower = p.Row(height - 1 - y);
            detail::ReverseRow(upper, width, bytes);
            if (lower == upper) continue;  // the middle row of an odd height
            detail::ReverseRow(lower, width, bytes);
            std::swap_ranges(upper, upper + rowBytes, lower);
        }
    });
    return true;
}

bool TurnQuarters(Pixels& p, int quarters, bool resize, const FillBytes& fill) {
    if (quarters == 2) return HalfTurn(p);
    const int width = resize ? p.height : p.width;
    const int height = resize ? p.width : p.height;
    Pixels out = detail::MakeUnsetPicture(width, height, p.bitsPerPixel);
    if (out.IsEmpty()) return false;
    const int left = FloorHalf(width - p.height);
    const int top = FloorHalf(height - p.width);
    if (p.bitsPerPixel == 8) TurnQuarter<1>(p, out, quarters, left, top, fill);
    else TurnQuarter<3>(p, out, quarters, left, top, fill);
    ReplaceKeepingMemory(p, std::move(out));
    return true;
}

// Source positions in 32.32 fixed point: a step across a whole row adds up
// less than 1e-5 of a pixel of rounding error.
constexpr int kFractionBits = 32;
constexpr double kOne = 4294967296.0;

struct Sampler {
    std::int64_t x;   // source position of the row's first pixel centre
    std::int64_t y;
    std::int64_t dx;  // change per pixel to the right
    std::int64_t dy;
    std::ptrdiff_t ahead = 0;  // bytes from a pixel's source to that of the pixel a few rows below
};

// Bilinear sample at source position (x, y) in 32.32 fixed point; kClamp
// repeats the edge pixels for positions within half a pixel of the border.
template <int kBytes, bool kClamp>
void SamplePixel(const Pixels& in, std::int64_t x, std::int64_t y, std::uint8_t* __restrict px) {
    const auto x0 = static_cast<int>(x >> kFractionBits);  // floor, may be -1 when clamping
    const auto y0 = static_cast<int>(y >> kFractionBits);
    const auto fx = static_cast<int>((x >> (kFractionBits - 8)) & 0xFF);
    const auto fy = static_cast<int>((y >> (kFractionBits - 8)) & 0xFF);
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

#if defined(KIVO_ROTATE_SHUFFLES)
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
        const auto x0 = static_cast<std::ptrdiff_t>(x >> kFractionBits);
        const auto y0 = static_cast<std::ptrdiff_t>(y >> kFractionBits);
        const std::ptrdiff_t at = y0 * stride + 3 * x0;
        std::uint8_t* px = out + 3 * i;
        if (at + stride + 8 > size) {
            SamplePixel<3, false>(in, x, y, px);
            continue;
        }
        const auto fx = static_cast<int>((x >> (kFractionBits - 8)) & 0xFF);
        const auto fy = static_cast<int>((y >> (kFractionBits - 8)) & 0xFF);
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

const bool kHasSse41 = detail::CanUse(detail::VectorSet::Sse41);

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
// 64-bit lanes; their integer pixel and 8-bit fraction (bits 24 to 47) make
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
    const __m256i lastLoad = _mm256_set1_epi32(static_cast<std::int32_t>(static_cast<std::ptrdiff_t>(in.data.size()) - stride - 8));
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
        const __m256i offsets =
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(ys, 8), strides), _mm256_add_epi32(left, _mm256_add_epi32(left, left)));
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

const bool kHasAvx2 = detail::CanUse(detail::VectorSet::Avx2);
// Pictures smaller than this have byte offsets of 32 bits.
constexpr std::size_t kWideOffsets = std::size_t{1} << 31;
#endif

// The steps i (as reals) at which position + i * step lies in [low, high):
// a guess at the stretch of a row span one coordinate allows.
struct Range {
    double first;
    double end;
};

Range Guess(std::int64_t position, std::int64_t step, double low, double high) {
    const auto p = static_cast<double>(position);
    if (step == 0) return p >= low && p < high ? Range{-1e18, 1e18} : Range{0.0, 0.0};
    const auto d = static_cast<double>(step);
    const double a = (low - p) / d;
    const double b = (high - p) / d;
    return step > 0 ? Range{a, b} : Range{b, a};
}

// The steps [begin, end) within [from, to) for which `test` holds. The steps
// of a row for which it holds form one run (points of a line inside a
// rectangle), so the run is found from the two coordinates' guesses by a few
// exact tests at its ends; when the guess misses the run altogether (a run
// of a pixel or two at a corner) every step is tested.
template <class Test>
std::pair<int, int> FindSpan(const Test& test, int from, int to, Range x, Range y) {
    const double first = std::max({x.first, y.first, static_cast<double>(from)});
    const double last = std::min({x.end, y.end, static_cast<double>(to)});
    if (first < last) {
        const int mid = std::clamp(static_cast<int>((first + last) / 2), from, to - 1);
        if (test(mid)) {
            int begin = std::clamp(static_cast<int>(std::ceil(first)), from, mid);
            if (test(begin)) {
                while (begin > from && test(begin - 1)) --begin;
            } else {
                while (!test(begin)) ++begin;  // stops at mid at the latest
            }
            int end = std::clamp(static_cast<int>(std::ceil(last)), mid + 1, to);
            if (test(end - 1)) {
                while (end < to && test(end)) ++end;
            } else {
                while (!test(end - 1)) --end;  // stops at mid + 1 at the latest
            }
            return {begin, end};
        }
    }
    int begin = from;
    while (begin < to && !test(begin)) ++begin;
    int end = to;
    while (end > begin && !test(end - 1)) --end;
    return {begin, end};
}

// The spans of one row of the turned picture. The points of a row lie on a
// line, so those inside the source form one span [begin, end), and those far
// enough inside to need no clamping another within it, [innerBegin,
// innerEnd): the spans are found first and each is done without per-pixel
// tests.
struct RowSpans {
    Sampler s;
    int begin = 0;
    int innerBegin = 0;
    int innerEnd = 0;
    int end = 0;
};

RowSpans FindRowSpans(const Pixels& in, int count, const Sampler& s) {
    const std::int64_t half = std::int64_t{1} << (kFractionBits - 1);
    const auto limitX = static_cast<std::uint64_t>(in.width) << kFractionBits;
    const auto limitY = static_cast<std::uint64_t>(in.height) << kFractionBits;
    const auto innerX = static_cast<std::uint64_t>(in.width - 1) << kFractionBits;
    const auto innerY = static_cast<std::uint64_t>(in.height - 1) << kFractionBits;
    const auto xAt = [&s](int i) { return s.x + i * s.dx; };
    const auto yAt = [&s](int i) { return s.y + i * s.dy; };
    // Inside: -0.5 <= position < size - 0.5. Inner: 0 <= position < size - 1,
    // where the pixel and its right and lower neighbours all exist.
    const auto inside = [&](int i) {
        return static_cast<std::uint64_t>(xAt(i) + half) < limitX && static_cast<std::uint64_t>(yAt(i) + half) < limitY;
    };
    const auto inner = [&](int i) {
        return static_cast<std::uint64_t>(xAt(i)) < innerX && static_cast<std::uint64_t>(yAt(i)) < innerY;
    };
    const double halfPixel = static_cast<double>(half);
    RowSpans spans{s};
    std::tie(spans.begin, spans.end) =
        FindSpan(inside, 0, count, Guess(s.x, s.dx, -halfPixel, static_cast<double>(limitX) - halfPixel),
                 Guess(s.y, s.dy, -halfPixel, static_cast<double>(limitY) - halfPixel));
    std::tie(spans.innerBegin, spans.innerEnd) =
        FindSpan(inner, spans.begin, spans.end, Guess(s.x, s.dx, 0.0, static_cast<double>(innerX)),
                 Guess(s.y, s.dy, 0.0, static_cast<double>(innerY)));
    return spans;
}

// Samples the pixels [from, to) of a row that lie inside the source, in
// order from left to right (the vector path's four-byte stores reach into
// the next pixel, but never past `to`).
template <int kBytes>
void SampleSpans(const Pixels& in, std::uint8_t* __restrict out, const RowSpans& r, int from, int to) {
    const Sampler& s = r.s;
    const auto xAt = [&s](int i) { return s.x + i * s.dx; };
    const auto yAt = [&s](int i) { return s.y + i * s.dy; };
    const int first = std::max(from, r.begin);
    const int last = std::min(to, r.end);
    const int innerFirst = std::clamp(r.innerBegin, first, std::max(first, last));
    const int innerLast = std::clamp(r.innerEnd, innerFirst, std::max(innerFirst, last));
    for (int i = first; i < innerFirst; ++i) SamplePixel<kBytes, true>(in, xAt(i), yAt(i), out + kBytes * i);
#if defined(KIVO_ROTATE_SHUFFLES)
    if (kBytes == 3 && kHasAvx2 && in.data.size() < kWideOffsets) {
        SampleInner3Wide(in, out, innerFirst, innerLast, last, s.x, s.y, s.dx, s.dy, s.ahead);
    } else if (kBytes == 3 && kHasSse41) {
        SampleInner3(in, out, innerFirst, innerLast, last, s.x, s.y, s.dx, s.dy);
    } else
#endif
    {
        for (int i = innerFirst; i < innerLast; ++i) SamplePixel<kBytes, false>(in, xAt(i), yAt(i), out + kBytes * i);
    }
    for (int i = innerLast; i < last; ++i) SamplePixel<kBytes, true>(in, xAt(i), yAt(i), out + kBytes * i);
}

// Rows [first, end) of the turned picture, in tiles: the source points of a
// row run across the source at the angle of the turn, touching a new source
// row every pixel or two, so a whole row's worth of source lines does not
// stay in cache for the row below. A tile's source points lie in a small
// patch that does, and each source line is read for every row of the tile.
constexpr int kTileRows = 64;
constexpr int kTileColumns = 64;

template <int kBytes>
void SampleRows(const Pixels& in, Pixels& out, int first, int end, const std::function<Sampler(int)>& rowStart,
                const FillBytes& fill) {
    std::array<RowSpans, kTileRows> spans;
    for (int top = first; top < end; top += kTileRows) {
        const int rows = std::min(kTileRows, end - top);
        for (int r = 0; r < rows; ++r) {
            spans[static_cast<std::size_t>(r)] = FindRowSpans(in, out.width, rowStart(top + r));
            FillSpan<kBytes>(out.Row(top + r), 0, spans[static_cast<std::size_t>(r)].begin, fill);
        }
        for (int left = 0; left < out.width; left += kTileColumns) {
            const int right = std::min(out.width, left + kTileColumns);
            for (int r = 0; r < rows; ++r) {
                SampleSpans<kBytes>(in, out.Row(top + r), spans[static_cast<std::size_t>(r)], left, right);
            }
        }
        // After the sampling, whose last four-byte store may reach the
        // first fill pixel.
        for (int r = 0; r < rows; ++r) {
            FillSpan<kBytes>(out.Row(top + r), spans[static_cast<std::size_t>(r)].end, out.width, fill);
        }
    }
}

bool TurnFreely(Pixels& p, int hundredths, bool resize, const FillBytes& fill) {
    const double radians = hundredths / 100.0 * std::numbers::pi / 180.0;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    int width = p.width;
    int height = p.height;
    if (resize) {
        // The bounding box of the turned rectangle, less a hair so that
        // sizes that are whole numbers but for rounding do not grow a pixel.
        const double boxWidth = p.width * std::abs(cosine) + p.height * std::abs(sine);
        const double boxHeight = p.width * std::abs(sine) + p.height * std::abs(cosine);
        if (boxWidth > kMaxSide || boxHeight > kMaxSide) return false;
        width = static_cast<int>(std::ceil(boxWidth - 1e-6));
        height = static_cast<int>(std::ceil(boxHeight - 1e-6));
    }
    Pixels out = detail::MakeUnsetPicture(width, height, p.bitsPerPixel);
    if (out.IsEmpty()) return false;
    // A new pixel's centre (X, Y), taken from the new picture's centre, comes
    // from the source point (X cos + Y sin, -X sin + Y cos) from its centre.
    const auto fixed = [](double v) { return static_cast<std::int64_t>(std::llround(v * kOne)); };
    // Rows below the one sampled whose source is fetched ahead: far enough
    // for the memory to answer in time, near enough to stay in cache.
    constexpr int kRowsAhead = 8;
    const Sampler step{0, 0, fixed(cosine), fixed(-sine),
                       static_cast<std::ptrdiff_t>(std::llround(kRowsAhead * cosine)) * p.stride +
                           p.BytesPerPixel() * static_cast<std::ptrdiff_t>(std::llround(kRowsAhead * sine))};
    const std::function<Sampler(int)> rowStart = [&](int y) {
        const double cx = 0.5 - width / 2.0;
        const double cy = y + 0.5 - height / 2.0;
        Sampler s = step;
        s.x = fixed(cx * cosine + cy * sine + p.width / 2.0 - 0.5);
        s.y = fixed(-cx * sine + cy * cosine + p.height / 2.0 - 0.5);
        return s;
    };
    // The threads take rows a tile high from a shared counter rather than a
    // fixed half each: rows differ in how much of them is sampled, and on a
    // busy machine one thread may get a core later than the other.
    const std::vector<Band> bands = PlanBands(height, detail::PixelCount(out));
    std::atomic<int> nextTile{0};
    RunBands(bands, [&](std::size_t) {
        for (int tile = nextTile++; tile * kTileRows < height; tile = nextTile++) {
            const int first = tile * kTileRows;
            const int end = std::min(height, first + kTileRows);
            if (p.bitsPerPixel == 8) SampleRows<1>(p, out, first, end, rowStart, fill);
            else SampleRows<3>(p, out, first, end, rowStart, fill);
        }
    });
    ReplaceKeepingMemory(p, std::move(out));
    return true;
}

}  // namespace

bool Rotate(Pixels& p, int angleHundredths, bool resize, std::uint32_t fill) {
    if (!detail::IsUsable(p)) return false;
    const int angle = ((angleHundredths % 36000) + 36000) % 36000;
    if (angle == 0) return true;
    const FillBytes fillBytes = FillFor(p, fill);
    return detail::Guarded([&] {
        if (angle % 9000 == 0) return TurnQuarters(p, angle / 9000, resize, fillBytes);
        return TurnFreely(p, angle, resize, fillBytes);
    });
}

}  // namespace imaging::effects
