#pragma once
// The pixel memory of a picture, shared by the picture classes, the codecs
// and the effects.
//
// Rows are stored top-down, each `stride` bytes long (a multiple of 4).
// 24 bits per pixel: 3 bytes a pixel in blue, green, red order (the order of
// a Windows DIB and of the capture component's frames). 8 bits per pixel: one
// grey level a pixel (0 black, 255 white).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace imaging {

// Pictures larger than this many pixels are refused (loading, rotating,
// converting), so hostile sizes cannot make a program allocate without limit.
inline constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;  // 268 million
inline constexpr int kMaxSide = 65535;

struct Pixels {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;  // 24 or 8
    int stride = 0;
    std::vector<std::uint8_t> data;

    // A black picture; an empty one when the size is not positive, the depth
    // is not 24 or 8, or the size is over the limits.
    static Pixels Make(int width, int height, int bitsPerPixel);
    static int StrideFor(int width, int bitsPerPixel) { return ((width * bitsPerPixel / 8) + 3) & ~3; }

    bool IsEmpty() const { return width <= 0 || height <= 0 || data.empty(); }
    int BytesPerPixel() const { return bitsPerPixel / 8; }
    std::uint8_t* Row(int y) { return data.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride); }
    const std::uint8_t* Row(int y) const {
        return data.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
    }
};

}  // namespace imaging
