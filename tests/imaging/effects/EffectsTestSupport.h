#pragma once
// Small pictures for the effect tests, built from and read back as plain
// lists of bytes (rows top-down, padding left out).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imaging/Pixels.h"
#include "imaging/effects/EffectThreads.h"

namespace effects_test {

using Bytes = std::vector<int>;

// An 8-bit picture of the given grey levels, row by row.
imaging::Pixels Grey(int width, int height, const Bytes& levels);
// A 24-bit picture of the given bytes, row by row, each pixel blue, green, red.
imaging::Pixels Colour(int width, int height, const Bytes& bytes);
// A 24-bit picture whose pixels are all (blue, green, red).
imaging::Pixels Filled(int width, int height, int blue, int green, int red);
// A 24-bit or 8-bit picture with gradients and grain in every channel.
imaging::Pixels Textured(int width, int height, int bitsPerPixel);

// The picture's bytes without the row padding.
Bytes BytesOf(const imaging::Pixels& p);
// The bytes of pixel (x, y): three for 24 bits, one for 8.
Bytes PixelAt(const imaging::Pixels& p, int x, int y);

// An effect with its parameters bound, for tables of cases.
struct NamedEffect {
    std::string name;
    std::function<bool(imaging::Pixels&)> apply;
};
// Every effect once, with parameters in the middle of their ranges.
std::vector<NamedEffect> AllEffects();

// Sets a thread policy for its lifetime.
class ScopedThreadPolicy {
public:
    explicit ScopedThreadPolicy(imaging::effects::ThreadPolicy policy);
    ~ScopedThreadPolicy();
    ScopedThreadPolicy(const ScopedThreadPolicy&) = delete;
    ScopedThreadPolicy& operator=(const ScopedThreadPolicy&) = delete;

private:
    imaging::effects::ThreadPolicy saved_;
};

}  // namespace effects_test
