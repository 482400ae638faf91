// AddNoise: adds to each chosen byte a whole number drawn uniformly from
// [-range * 255 / 1000, +range * 255 / 1000], clamped to 0..255. The numbers
// come from a hash of (seed, row, byte), not from a running generator, so a
// seed gives the same picture however the rows are split across threads, and
// the loop has no chain from one byte to the next.
#include <algorithm>
#include <cstdint>

#include "imaging/effects/Effects.h"
#include "imaging/effects/PixelRows.h"

namespace imaging::effects {

namespace {

// A 32-bit integer hash with good avalanche (two multiply-xorshift rounds).
inline std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// The offset in 0..span-1 of byte i of a row whose key is `key`: the top 16
// bits of the hash scaled to the span (span <= 511, so the product fits).
inline int Draw(std::uint32_t key, std::uint32_t i, std::uint32_t span) {
    return static_cast<int>(((Mix(key + i * 0x9e3779b9u) >> 16) * span) >> 16);
}

struct Noise {
    std::uint32_t seed;
    int amplitude;
    int first;  // first byte of a pixel that gets noise
    int step;   // bytes from one noisy byte to the next
};

void NoiseRow(std::uint8_t* __restrict row, int rowBytes, std::uint32_t key, const Noise& noise) {
    const auto span = static_cast<std::uint32_t>(2 * noise.amplitude + 1);
    const int amplitude = noise.amplitude;
    if (noise.step == 1) {
        for (int i = 0; i < rowBytes; ++i) {
            row[i] = detail::ClampToByte(row[i] + Draw(key, static_cast<std::uint32_t>(i), span) - amplitude);
        }
        return;
    }
    const int count = rowBytes / 3;
    std::uint8_t* channel = row + noise.first;
    for (int x = 0; x < count; ++x) {
        channel[3 * x] = detail::ClampToByte(channel[3 * x] + Draw(key, static_cast<std::uint32_t>(x), span) - amplitude);
    }
}

}  // namespace

bool AddNoise(Pixels& p, int range, int channel, std::uint32_t seed) {
    if (!detail::IsUsable(p)) return false;
    const int amplitude = (std::clamp(range, 0, 1000) * 255 + 500) / 1000;
    if (amplitude == 0) return true;
    // Channel 1 red, 2 green, 3 blue: bytes 2, 1 and 0 of a pixel. Anything
    // else, and every channel of an 8-bit picture, means all bytes.
    Noise noise{seed, amplitude, 0, 1};
    if (p.bitsPerPixel == 24 && channel >= 1 && channel <= 3) noise = Noise{seed, amplitude, 3 - channel, 3};
    const int rowBytes = detail::RowBytes(p);
    ForEachBand(p.height, detail::PixelCount(p), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const std::uint32_t key = Mix(noise.seed ^ Mix(static_cast<std::uint32_t>(y) + 0x51ed270bu));
            NoiseRow(p.Row(y), rowBytes, key, noise);
        }
    });
    return true;
}

}  // namespace imaging::effects
