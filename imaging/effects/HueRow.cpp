// The row loops of ChangeHue: a pixel's hue from which channel is largest and
// which smallest, turned, and the channels put back in the new sextant's order.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "imaging/effects/RowKernels.h"
#include "imaging/effects/VectorLevel.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KIVO_X86_KERNELS 1
#endif

namespace imaging::effects::detail {

namespace {

constexpr std::int32_t kSextant = std::int32_t{1} << kHueSextantBits;

// ceil(2^32 / d): (x * kReciprocal[d]) >> 16 is x / d in hue units, without a
// division per pixel.
constexpr std::array<std::uint64_t, 256> MakeReciprocals() {
    std::array<std::uint64_t, 256> table{};
    for (std::uint64_t d = 1; d < 256; ++d) table[d] = ((std::uint64_t{1} << 32) + d - 1) / d;
    return table;
}
constexpr std::array<std::uint64_t, 256> kReciprocal = MakeReciprocals();

// floor(rise * 2^16 / spread) for 0 <= rise <= spread <= 255: the reciprocal
// is too large by less than one part in spread * 2^16 over 2^32, and rise
// times that error stays below the 2^-16 that would reach the next integer.
std::int32_t Fraction(int rise, int spread) {
    return static_cast<std::int32_t>((static_cast<std::uint64_t>(rise) * kReciprocal[static_cast<std::size_t>(spread)]) >>
                                     16);
}

// One pixel, bytes in blue, green, red order.
void TurnPixel(std::uint8_t* px, std::int32_t turn) {
    const int b = px[0], g = px[1], r = px[2];
    const int high = std::max(r, std::max(g, b));
    const int low = std::min(r, std::min(g, b));
    const int spread = high - low;
    if (spread == 0) return;

    // The sextant follows from which channel is largest and which smallest;
    // the third channel's place between them gives the position inside it.
    std::int32_t hue;
    if (r == high && b == low) hue = Fraction(g - low, spread);
    else if (g == high && b == low) hue = 2 * kSextant - Fraction(r - low, spread);
    else if (g == high) hue = 2 * kSextant + Fraction(b - low, spread);
    else if (b == high && r == low) hue = 4 * kSextant - Fraction(g - low, spread);
    else if (b == high) hue = 4 * kSextant + Fraction(r - low, spread);
    else hue = kHueWheel - Fraction(b - low, spread);

    hue += turn;
    if (hue >= kHueWheel) hue -= kHueWheel;
    const int sextant = hue >> kHueSextantBits;
    const std::int32_t along = hue & (kSextant - 1);
    const std::int32_t toward = (sextant & 1) ? kSextant - along : along;
    const auto middle = static_cast<std::uint8_t>(low + ((spread * toward + kSextant / 2) >> kHueSextantBits));
    const auto top = static_cast<std::uint8_t>(high);
    const auto bottom = static_cast<std::uint8_t>(low);
    switch (sextant) {
        case 0: px[2] = top; px[1] = middle; px[0] = bottom; break;
        case 1: px[2] = middle; px[1] = top; px[0] = bottom; break;
        case 2: px[2] = bottom; px[1] = top; px[0] = middle; break;
        case 3: px[2] = bottom; px[1] = middle; px[0] = top; break;
        case 4: px[2] = middle; px[1] = bottom; px[0] = top; break;
        default: px[2] = top; px[1] = bottom; px[0] = middle; break;
    }
}

#if KIVO_X86_KERNELS
// Eight pixels a step, one a 32-bit lane. The if-chain of TurnPixel becomes
// blends applied from its last case to its first, so where several cases
// hold the first one wins, as there. In every case the fraction's rise is
// the middle channel less the smallest, so it is worked out once: the sum of
// the channels less the largest and twice the smallest. Grey pixels need no
// branch: top, middle and bottom are all their level whatever the hue.
[[gnu::target("avx2")]] int TurnHueRowAvx2(std::uint8_t* bgr, int width, std::int32_t turn) {
    // 24 bytes of eight pixels: pixels 0-3 to the low 128-bit lane, 4-7 to
    // the high one, then each pixel to a 32-bit lane as blue | green << 8 |
    // red << 16, and back the same way.
    const __m256i toLanes = _mm256_setr_epi32(0, 1, 2, 0, 3, 4, 5, 0);
    const __m256i toDwords = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                              0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i fromDwords = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                                0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i fromLanes = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    // Where top, middle and bottom go in each sextant, as left shifts of the
    // pixel's 32-bit lane (0 blue, 8 green, 16 red), looked up by sextant.
    const __m256i topShift = _mm256_setr_epi32(16, 8, 8, 0, 0, 16, 0, 0);
    const __m256i middleShift = _mm256_setr_epi32(8, 16, 0, 8, 16, 0, 0, 0);
    const __m256i bottomShift = _mm256_setr_epi32(0, 0, 16, 16, 8, 8, 0, 0);

    const __m256i byteMask = _mm256_set1_epi32(0xFF);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i sextant2 = _mm256_set1_epi32(2 * kSextant);
    const __m256i sextant4 = _mm256_set1_epi32(4 * kSextant);
    const __m256i wheel = _mm256_set1_epi32(kHueWheel);
    const __m256i lastOfWheel = _mm256_set1_epi32(kHueWheel - 1);
    const __m256i sextantV = _mm256_set1_epi32(kSextant);
    const __m256i alongMask = _mm256_set1_epi32(kSextant - 1);
    const __m256i half = _mm256_set1_epi32(kSextant / 2);
    const __m256i turnV = _mm256_set1_epi32(turn);

    int x = 0;
    for (; x + 8 <= width; x += 8) {
        std::uint8_t* px = bgr + static_cast<std::ptrdiff_t>(x) * 3;
        const __m128i first16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
        const __m128i last8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(px + 16));
        const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_set_m128i(last8, first16), toLanes);
        const __m256i pixel = _mm256_shuffle_epi8(packed, toDwords);
        const __m256i b = _mm256_and_si256(pixel, byteMask);
        const __m256i g = _mm256_and_si256(_mm256_srli_epi32(pixel, 8), byteMask);
        const __m256i r = _mm256_srli_epi32(pixel, 16);

        const __m256i high = _mm256_max_epi32(r, _mm256_max_epi32(g, b));
        const __m256i low = _mm256_min_epi32(r, _mm256_min_epi32(g, b));
        const __m256i spread = _mm256_sub_epi32(high, low);
        const __m256i rise =
            _mm256_sub_epi32(_mm256_add_epi32(_mm256_add_epi32(b, g), r), _mm256_add_epi32(high, _mm256_add_epi32(low, low)));

        // floor(rise * 2^16 / spread) by a float division. Both operands are
        // exact in a float and the quotient, below 2^16, is rounded by at most
        // half a unit in its 8th bit after the point (2^-9), while a quotient
        // that is not whole lies at least 1/255 from the next whole number:
        // truncation gives the exact floor. A grey pixel divides 0 by 1.
        const __m256i n = _mm256_slli_epi32(rise, kHueSextantBits);
        const __m256i d = _mm256_max_epi32(spread, one);
        const __m256i q = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(n), _mm256_cvtepi32_ps(d)));
        const __m256i plus = q;
        const __m256i minus = _mm256_sub_epi32(_mm256_setzero_si256(), q);

        const __m256i redHigh = _mm256_cmpeq_epi32(r, high);
        const __m256i greenHigh = _mm256_cmpeq_epi32(g, high);
        const __m256i blueHigh = _mm256_cmpeq_epi32(b, high);
        const __m256i redLow = _mm256_cmpeq_epi32(r, low);
        const __m256i blueLow = _mm256_cmpeq_epi32(b, low);
        __m256i hue = _mm256_add_epi32(wheel, minus);
        hue = _mm256_blendv_epi8(hue, _mm256_add_epi32(sextant4, plus), blueHigh);
        hue = _mm256_blendv_epi8(hue, _mm256_add_epi32(sextant4, minus), _mm256_and_si256(blueHigh, redLow));
        hue = _mm256_blendv_epi8(hue, _mm256_add_epi32(sextant2, plus), greenHigh);
        hue = _mm256_blendv_epi8(hue, _mm256_add_epi32(sextant2, minus), _mm256_and_si256(greenHigh, blueLow));
        hue = _mm256_blendv_epi8(hue, plus, _mm256_and_si256(redHigh, blueLow));

        hue = _mm256_add_epi32(hue, turnV);
        hue = _mm256_sub_epi32(hue, _mm256_and_si256(_mm256_cmpgt_epi32(hue, lastOfWheel), wheel));
        const __m256i sextant = _mm256_srli_epi32(hue, kHueSextantBits);
        const __m256i along = _mm256_and_si256(hue, alongMask);
        const __m256i odd = _mm256_cmpeq_epi32(_mm256_and_si256(sextant, one), one);
        const __m256i toward = _mm256_blendv_epi8(along, _mm256_sub_epi32(sextantV, along), odd);
        const __m256i middle = _mm256_add_epi32(
            low, _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(spread, toward), half), kHueSextantBits));

        const __m256i turned =
            _mm256_or_si256(_mm256_or_si256(_mm256_sllv_epi32(high, _mm256_permutevar8x32_epi32(topShift, sextant)),
                                            _mm256_sllv_epi32(middle, _mm256_permutevar8x32_epi32(middleShift, sextant))),
                            _mm256_sllv_epi32(low, _mm256_permutevar8x32_epi32(bottomShift, sextant)));
        const __m256i out = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(turned, fromDwords), fromLanes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px), _mm256_castsi256_si128(out));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(px + 16), _mm256_extracti128_si256(out, 1));
    }
    return x;
}

const bool kHasAvx2 = CanUse(VectorSet::Avx2);
#endif

}  // namespace

void TurnHueRowPlain(std::uint8_t* bgr, int width, std::int32_t turn) {
    for (int x = 0; x < width; ++x) TurnPixel(bgr + static_cast<std::ptrdiff_t>(x) * 3, turn);
}

void TurnHueRow(std::uint8_t* bgr, int width, std::int32_t turn) {
    int done = 0;
#if KIVO_X86_KERNELS
    if (kHasAvx2) done = TurnHueRowAvx2(bgr, width, turn);
#endif
    TurnHueRowPlain(bgr + static_cast<std::ptrdiff_t>(done) * 3, width - done, turn);
}

}  // namespace imaging::effects::detail
