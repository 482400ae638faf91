// Emboss: the grey level of each pixel minus that of its neighbour in the
// chosen direction, scaled by depth / 1000, around middle grey. A 24-bit
// picture is embossed on its luma and gets that grey level in all three
// channels; edges repeat the outermost pixels.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "imaging/effects/Effects.h"
#include "imaging/effects/OriginalRows.h"
#include "imaging/effects/PixelRows.h"
#include "imaging/effects/RowKernels.h"

namespace imaging::effects {

namespace {

struct Step {
    int dx;
    int dy;
};

// Directions 0..7 clockwise from 12 o'clock (rows run top-down).
constexpr std::array<Step, 8> kSteps{{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// The grey levels of one row.
void GreyRow(const std::uint8_t* __restrict in, std::uint8_t* __restrict out, int width, int bitsPerPixel) {
    if (bitsPerPixel == 8) {
        std::copy(in, in + width, out);
        return;
    }
    detail::LumaRow(in, out, width);
}

// The grey levels of the last three rows asked for, so that going down the
// picture each row is converted once.
class GreyRows {
public:
    explicit GreyRows(int width) : width_(width) {
        for (Slot& slot : slots_) slot.levels.resize(static_cast<std::size_t>(width));
    }

    const std::uint8_t* Get(const detail::OriginalRows& original, int y, int bitsPerPixel) {
        for (Slot& slot : slots_) {
            if (slot.row == y) return slot.levels.data();
        }
        Slot& slot = slots_[next_];
        next_ = (next_ + 1) % slots_.size();
        slot.row = y;
        GreyRow(original.Row(y), slot.levels.data(), width_, bitsPerPixel);
        return slot.levels.data();
    }

private:
    struct Slot {
        int row = -1;
        std::vector<std::uint8_t> levels;
    };
    int width_;
    std::array<Slot, 3> slots_;
    std::size_t next_ = 0;
};

// The embossed grey levels of one row.
void EmbossRow(const std::uint8_t* __restrict here, const std::uint8_t* __restrict next, std::uint8_t* __restrict out,
               int width, int dx, int gain) {
    const auto level = [gain](int a, int b) { return detail::ClampToByte(128 + (((a - b) * gain + 32768) >> 16)); };
    // Inside columns first, where the neighbour exists; then the edge columns,
    // whose neighbour is the pixel beside them in the same column.
    const int begin = std::max(0, -dx);
    const int end = width - std::max(0, dx);
    int x = begin;
#if defined(__SSE2__)
    // Eight pixels at a time in 16-bit lanes. The gain (0..65536) does not fit
    // a signed lane: its low 16 bits are used, d more added back when they
    // read as negative (or when the gain is 65536); the high half of the
    // product plus bit 15 of its low half is the rounded shift by 16.
    const __m128i g = _mm_set1_epi16(static_cast<short>(static_cast<std::uint16_t>(gain & 0xFFFF)));
    const __m128i addBack = _mm_set1_epi16(gain >= 32768 ? -1 : 0);
    const __m128i middle = _mm_set1_epi16(128);
    const __m128i zero = _mm_setzero_si128();
    for (; x + 8 <= end; x += 8) {
        const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(here + x)), zero);
        const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(next + x + dx)), zero);
        const __m128i d = _mm_sub_epi16(a, b);
        const __m128i high = _mm_add_epi16(_mm_mulhi_epi16(d, g), _mm_and_si128(d, addBack));
        const __m128i rounded = _mm_add_epi16(high, _mm_srli_epi16(_mm_mullo_epi16(d, g), 15));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(_mm_add_epi16(rounded, middle), zero));
    }
#endif
    for (; x < end; ++x) out[x] = level(here[x], next[x + dx]);
    for (int edge : {0, width - 1}) {
        if (edge < begin || edge >= end) out[edge] = level(here[edge], next[std::clamp(edge + dx, 0, width - 1)]);
    }
}

}  // namespace

bool Emboss(Pixels& p, int direction, int depth) {
    if (!detail::IsUsable(p)) return false;
    const Step step = kSteps[static_cast<std::size_t>(((direction % 8) + 8) % 8)];
    const int gain = (std::clamp(depth, 0, 1000) * 65536 + 500) / 1000;
    return detail::Guarded([&] {
        const int width = p.width;
        detail::ForEachBandWithOriginals(p, 1, [&](Band band, detail::OriginalRows& original) {
            GreyRows grey(width);
            std::vector<std::uint8_t> levels(static_cast<std::size_t>(width));
            for (int y = band.first; y < band.end; ++y) {
                original.Keep(y);
                const std::uint8_t* here = grey.Get(original, y, p.bitsPerPixel);
                const std::uint8_t* next = grey.Get(original, std::clamp(y + step.dy, 0, p.height - 1), p.bitsPerPixel);
                if (p.bitsPerPixel == 8) {
                    EmbossRow(here, next, p.Row(y), width, step.dx, gain);
                } else {
                    EmbossRow(here, next, levels.data(), width, step.dx, gain);
                    detail::SpreadRow(levels.data(), p.Row(y), width);
                }
            }
        });
        return true;
    });
}

}  // namespace imaging::effects
