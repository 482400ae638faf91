// Emboss: the grey level of each pixel minus that of its neighbour in the
// chosen direction, scaled by depth / 1000, around middle grey. A 24-bit
// picture is embossed on its luma and gets that grey level in all three
// channels; edges repeat the outermost pixels.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "imaging/effects/Effects.h"
#include "imaging/effects/OriginalRows.h"
#include "imaging/effects/PixelRows.h"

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
    for (int x = 0; x < width; ++x) out[x] = detail::Luma(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
}

template <int kBytes>
void EmbossRow(const std::uint8_t* __restrict here, const std::uint8_t* __restrict next, std::uint8_t* __restrict out,
               int width, int dx, int gain) {
    const auto level = [gain](int a, int b) { return detail::ClampToByte(128 + (((a - b) * gain + 32768) >> 16)); };
    // Inside columns first, where the neighbour exists; then the edge columns,
    // whose neighbour is the pixel beside them in the same column.
    const int begin = std::max(0, -dx);
    const int end = width - std::max(0, dx);
    for (int x = begin; x < end; ++x) {
        const std::uint8_t v = level(here[x], next[x + dx]);
        for (int c = 0; c < kBytes; ++c) out[kBytes * x + c] = v;
    }
    for (int x : {0, width - 1}) {
        if (x >= begin && x < end) continue;
        const std::uint8_t v = level(here[x], next[std::clamp(x + dx, 0, width - 1)]);
        for (int c = 0; c < kBytes; ++c) out[kBytes * x + c] = v;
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
            std::vector<std::uint8_t> here(static_cast<std::size_t>(width));
            std::vector<std::uint8_t> next(here.size());
            for (int y = band.first; y < band.end; ++y) {
                original.Keep(y);
                GreyRow(original.Row(y), here.data(), width, p.bitsPerPixel);
                GreyRow(original.Row(y + step.dy), next.data(), width, p.bitsPerPixel);
                if (p.bitsPerPixel == 8) EmbossRow<1>(here.data(), next.data(), p.Row(y), width, step.dx, gain);
                else EmbossRow<3>(here.data(), next.data(), p.Row(y), width, step.dx, gain);
            }
        });
        return true;
    });
}

}  // namespace imaging::effects
