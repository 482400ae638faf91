/*
 * Scores how much of a reference's drawn area another sample shows in nearly the same colours,
 * comparing pixels at equal positions.
 */
#include "WindowSample.h"

#include <cstdlib>

namespace startupbench {

namespace {

constexpr int kTolerance = 16;

// Each channel is judged alone: 0x80 against 0x90 differs by 16 and passes, 0x80 against 0x91
// fails the whole pixel.
bool Alike(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16}) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > kTolerance) return false;
    }
    return true;
}

}  // namespace

double MatchingShare(const WindowSample& reference, const WindowSample& sample) {
    // Equal sizes are also what lets one index serve all three vectors below.
    if (reference.width != sample.width || reference.height != sample.height ||
        reference.pixels.size() != sample.pixels.size() || reference.drawn.size() != reference.pixels.size())
        return 0.0;
    std::size_t drawn = 0, alike = 0;
    for (std::size_t i = 0; i < reference.pixels.size(); ++i) {
        if (!reference.drawn[i]) continue;
        ++drawn;
        if (Alike(reference.pixels[i], sample.pixels[i])) ++alike;
    }
    return drawn == 0 ? 0.0 : static_cast<double>(alike) / static_cast<double>(drawn);
}

}  // namespace startupbench
