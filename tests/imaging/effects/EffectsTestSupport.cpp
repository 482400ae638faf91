#include "EffectsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "imaging/effects/Effects.h"

namespace effects_test {

namespace fx = imaging::effects;
using imaging::Pixels;

namespace {

Pixels FromBytes(int width, int height, int bitsPerPixel, const Bytes& bytes) {
    Pixels p = Pixels::Make(width, height, bitsPerPixel);
    const int rowBytes = width * bitsPerPixel / 8;
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(rowBytes * height)) << "fixture size";
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < rowBytes; ++i) {
            const std::size_t at = static_cast<std::size_t>(y * rowBytes + i);
            if (at < bytes.size()) p.Row(y)[i] = static_cast<std::uint8_t>(bytes[at]);
        }
    }
    return p;
}

}  // namespace

Pixels Grey(int width, int height, const Bytes& levels) { return FromBytes(width, height, 8, levels); }
Pixels Colour(int width, int height, const Bytes& bytes) { return FromBytes(width, height, 24, bytes); }

Pixels Filled(int width, int height, int blue, int green, int red) {
    Bytes bytes;
    for (int i = 0; i < width * height; ++i) bytes.insert(bytes.end(), {blue, green, red});
    return Colour(width, height, bytes);
}

Pixels Textured(int width, int height, int bitsPerPixel) {
    Pixels p = Pixels::Make(width, height, bitsPerPixel);
    std::uint32_t grain = 2463534242u;
    const int rowBytes = width * bitsPerPixel / 8;
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < rowBytes; ++i) {
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            const int gradient = (i * 7 + y * 3 * (i % 3 + 1)) % 256;
            p.Row(y)[i] = static_cast<std::uint8_t>(std::clamp(gradient + static_cast<int>(grain % 41) - 20, 0, 255));
        }
    }
    return p;
}

Bytes BytesOf(const Pixels& p) {
    Bytes bytes;
    const int rowBytes = p.width * p.BytesPerPixel();
    for (int y = 0; y < p.height; ++y) bytes.insert(bytes.end(), p.Row(y), p.Row(y) + rowBytes);
    return bytes;
}

Bytes PixelAt(const Pixels& p, int x, int y) {
    const int n = p.BytesPerPixel();
    const std::uint8_t* px = p.Row(y) + x * n;
    return Bytes(px, px + n);
}

std::vector<NamedEffect> AllEffects() {
    return {
        {"Invert", [](Pixels& p) { return fx::Invert(p); }},
        {"Flip", [](Pixels& p) { return fx::Flip(p); }},
        {"Reverse", [](Pixels& p) { return fx::Reverse(p); }},
        {"GrayScale8", [](Pixels& p) { return fx::GrayScale8(p); }},
        {"Sharpen", [](Pixels& p) { return fx::Sharpen(p, 700); }},
        {"Soften", [](Pixels& p) { return fx::Sharpen(p, -600); }},
        {"ChangeIntensity", [](Pixels& p) { return fx::ChangeIntensity(p, 300); }},
        {"ChangeContrast", [](Pixels& p) { return fx::ChangeContrast(p, 400); }},
        {"ChangeHue", [](Pixels& p) { return fx::ChangeHue(p, 100); }},
        {"Mosaic", [](Pixels& p) { return fx::Mosaic(p, 7); }},
        {"AverageFilter", [](Pixels& p) { return fx::AverageFilter(p, 5); }},
        {"AverageFilterWide", [](Pixels& p) { return fx::AverageFilter(p, 31); }},
        {"AddNoise", [](Pixels& p) { return fx::AddNoise(p, 500, 0, 99); }},
        {"AddNoiseGreen", [](Pixels& p) { return fx::AddNoise(p, 500, 2, 99); }},
        {"Emboss", [](Pixels& p) { return fx::Emboss(p, 3, 700); }},
        {"Rotate90", [](Pixels& p) { return fx::Rotate(p, 9000, true, 0x336699); }},
        {"Rotate180", [](Pixels& p) { return fx::Rotate(p, 18000, false, 0x336699); }},
        {"Rotate30", [](Pixels& p) { return fx::Rotate(p, 3000, true, 0x336699); }},
        {"Rotate30Kept", [](Pixels& p) { return fx::Rotate(p, -3000, false, 0x336699); }},
    };
}

ScopedThreadPolicy::ScopedThreadPolicy(fx::ThreadPolicy policy) : saved_(fx::CurrentThreadPolicy()) {
    fx::SetThreadPolicy(policy);
}

ScopedThreadPolicy::~ScopedThreadPolicy() { fx::SetThreadPolicy(saved_); }

}  // namespace effects_test
