#pragma once
// Something like a photograph for the benchmarks: smooth colour gradients,
// waves of detail and a little grain (so branches on pixel values are not all
// predictable), painted as top-down 24-bit BGR rows `stride` bytes apart.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

inline void PaintSyntheticPicture(std::uint8_t* data, int width, int height, std::size_t stride) {
    std::uint32_t grain = 12345;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = data + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            grain = grain * 1664525u + 1013904223u;
            const int noise = static_cast<int>(grain >> 28) - 8;
            const double wave = std::sin(x * 0.021) * std::cos(y * 0.017);
            row[3 * x] = static_cast<std::uint8_t>(std::clamp(x * 255 / width + noise, 0, 255));
            row[3 * x + 1] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(128 + 100 * wave) + noise, 0, 255));
            row[3 * x + 2] = static_cast<std::uint8_t>(std::clamp(y * 255 / height + noise, 0, 255));
        }
    }
}
