#include "Reduce.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace imaging::codecs {

FitSize FitInto(int width, int height, int boxWidth, int boxHeight) {
    if (width <= boxWidth && height <= boxHeight) return FitSize{width, height};
    // Compare width/boxWidth with height/boxHeight without rounding.
    if (static_cast<std::int64_t>(width) * boxHeight >= static_cast<std::int64_t>(height) * boxWidth) {
        const auto h = static_cast<int>(static_cast<std::int64_t>(height) * boxWidth / width);
        return FitSize{boxWidth, std::max(1, h)};
    }
    const auto w = static_cast<int>(static_cast<std::int64_t>(width) * boxHeight / height);
    return FitSize{std::max(1, w), boxHeight};
}

Pixels ReduceToFit(const Pixels& source, int boxWidth, int boxHeight) {
    if (source.IsEmpty() || boxWidth < 1 || boxHeight < 1) return {};
    const FitSize size = FitInto(source.width, source.height, boxWidth, boxHeight);
    if (size.width == source.width && size.height == source.height) return source;
    Pixels out = Pixels::Make(size.width, size.height, source.bitsPerPixel);
    const int channels = source.BytesPerPixel();
    // Column spans once; every output pixel averages a whole-pixel rectangle.
    std::vector<int> x0(static_cast<std::size_t>(size.width) + 1);
    for (int x = 0; x <= size.width; ++x)
        x0[static_cast<std::size_t>(x)] = static_cast<int>(static_cast<std::int64_t>(x) * source.width / size.width);
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(channels));
    for (int y = 0; y < size.height; ++y) {
        const int ya = static_cast<int>(static_cast<std::int64_t>(y) * source.height / size.height);
        const int yb = std::max(ya + 1, static_cast<int>(static_cast<std::int64_t>(y + 1) * source.height / size.height));
        std::fill(sums.begin(), sums.end(), 0u);
        for (int sy = ya; sy < yb; ++sy) {
            const std::uint8_t* row = source.Row(sy);
            for (int x = 0; x < size.width; ++x) {
                const int xa = x0[static_cast<std::size_t>(x)];
                const int xb = std::max(xa + 1, x0[static_cast<std::size_t>(x) + 1]);
                std::uint32_t* sum = &sums[static_cast<std::size_t>(x) * static_cast<std::size_t>(channels)];
                for (int sx = xa; sx < xb; ++sx)
                    for (int c = 0; c < channels; ++c) sum[c] += row[sx * channels + c];
            }
        }
        std::uint8_t* outRow = out.Row(y);
        for (int x = 0; x < size.width; ++x) {
            const int xa = x0[static_cast<std::size_t>(x)];
            const int xb = std::max(xa + 1, x0[static_cast<std::size_t>(x) + 1]);
            const std::uint32_t area = static_cast<std::uint32_t>((xb - xa) * (yb - ya));
            const std::uint32_t* sum = &sums[static_cast<std::size_t>(x) * static_cast<std::size_t>(channels)];
            for (int c = 0; c < channels; ++c) outRow[x * channels + c] = static_cast<std::uint8_t>((sum[c] + area / 2) / area);
        }
    }
    return out;
}

}  // namespace imaging::codecs
