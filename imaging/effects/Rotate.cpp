// Rotate: turns the picture about its centre, clockwise for positive angles.
// Quarter turns move pixels exactly; other angles sample the source
// bilinearly at the centre of each new pixel. Points that fall outside the
// source get the fill colour.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "imaging/effects/Effects.h"
#include "imaging/effects/PixelRows.h"

namespace imaging::effects {

namespace {

// The fill colour as the bytes of one pixel of the picture's depth.
using FillBytes = std::array<std::uint8_t, 3>;

FillBytes FillFor(const Pixels& p, std::uint32_t colorref) {
    const auto red = static_cast<std::uint8_t>(colorref & 0xFF);
    const auto green = static_cast<std::uint8_t>((colorref >> 8) & 0xFF);
    const auto blue = static_cast<std::uint8_t>((colorref >> 16) & 0xFF);
    if (p.bitsPerPixel == 8) {
        const std::uint8_t grey = detail::Luma(blue, green, red);
        return {grey, grey, grey};
    }
    return {blue, green, red};
}

int FloorHalf(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

// A quarter turn (1 clockwise, 3 anticlockwise) into `out`, the turned
// picture placed with its top-left corner at (left, top) of `out`.
template <int kBytes>
void TurnQuarter(const Pixels& in, Pixels& out, int quarters, int left, int top, const FillBytes& fill) {
    constexpr int kBlock = 32;  // tiles keep the column-wise reads of the source in cache
    const int turnedWidth = in.height;
    const int turnedHeight = in.width;
    ForEachBand(out.height, detail::PixelCount(out), [&](int first, int end) {
        for (int blockY = first; blockY < end; blockY += kBlock) {
            const int blockEndY = std::min(end, blockY + kBlock);
            for (int blockX = 0; blockX < out.width; blockX += kBlock) {
                const int blockEndX = std::min(out.width, blockX + kBlock);
                for (int y = blockY; y < blockEndY; ++y) {
                    std::uint8_t* row = out.Row(y);
                    const int ty = y - top;
                    for (int x = blockX; x < blockEndX; ++x) {
                        const int tx = x - left;
                        std::uint8_t* px = row + kBytes * x;
                        if (tx < 0 || ty < 0 || tx >= turnedWidth || ty >= turnedHeight) {
                            for (int c = 0; c < kBytes; ++c) px[c] = fill[c];
                            continue;
                        }
                        const int sx = quarters == 1 ? ty : in.width - 1 - ty;
                        const int sy = quarters == 1 ? in.height - 1 - tx : tx;
                        const std::uint8_t* src = in.Row(sy) + kBytes * sx;
                        for (int c = 0; c < kBytes; ++c) px[c] = src[c];
                    }
                }
            }
        }
    });
}

bool TurnQuarters(Pixels& p, int quarters, bool resize, const FillBytes& fill) {
    if (quarters == 2) return Reverse(p) && Flip(p);
    const int width = resize ? p.height : p.width;
    const int height = resize ? p.width : p.height;
    Pixels out = Pixels::Make(width, height, p.bitsPerPixel);
    if (out.IsEmpty()) return false;
    const int left = FloorHalf(width - p.height);
    const int top = FloorHalf(height - p.width);
    if (p.bitsPerPixel == 8) TurnQuarter<1>(p, out, quarters, left, top, fill);
    else TurnQuarter<3>(p, out, quarters, left, top, fill);
    p = std::move(out);
    return true;
}

// Source positions in 32.32 fixed point: a step across a whole row adds up
// less than 1e-5 of a pixel of rounding error.
constexpr int kFractionBits = 32;
constexpr double kOne = 4294967296.0;

struct Sampler {
    std::int64_t x;   // source position of the current pixel's centre
    std::int64_t y;
    std::int64_t dx;  // change per pixel to the right
    std::int64_t dy;
};

template <int kBytes>
void SampleRow(const Pixels& in, std::uint8_t* __restrict out, int count, Sampler s, const FillBytes& fill) {
    const std::int64_t half = std::int64_t{1} << (kFractionBits - 1);
    const auto limitX = static_cast<std::uint64_t>(in.width) << kFractionBits;
    const auto limitY = static_cast<std::uint64_t>(in.height) << kFractionBits;
    for (int i = 0; i < count; ++i, s.x += s.dx, s.y += s.dy) {
        std::uint8_t* px = out + kBytes * i;
        // Inside when the point lies within the source's pixel squares,
        // i.e. -0.5 <= position < size - 0.5.
        if (static_cast<std::uint64_t>(s.x + half) >= limitX || static_cast<std::uint64_t>(s.y + half) >= limitY) {
            for (int c = 0; c < kBytes; ++c) px[c] = fill[c];
            continue;
        }
        const auto x0 = static_cast<int>(s.x >> kFractionBits);  // floor, may be -1
        const auto y0 = static_cast<int>(s.y >> kFractionBits);
        const auto fx = static_cast<int>((s.x >> (kFractionBits - 8)) & 0xFF);
        const auto fy = static_cast<int>((s.y >> (kFractionBits - 8)) & 0xFF);
        const int left = std::max(x0, 0) * kBytes;
        const int right = std::min(x0 + 1, in.width - 1) * kBytes;
        const std::uint8_t* upper = in.Row(std::max(y0, 0));
        const std::uint8_t* lower = in.Row(std::min(y0 + 1, in.height - 1));
        const int w00 = (256 - fx) * (256 - fy);
        const int w01 = fx * (256 - fy);
        const int w10 = (256 - fx) * fy;
        const int w11 = fx * fy;
        for (int c = 0; c < kBytes; ++c) {
            const int sum = upper[left + c] * w00 + upper[right + c] * w01 + lower[left + c] * w10 + lower[right + c] * w11;
            px[c] = static_cast<std::uint8_t>((sum + 32768) >> 16);
        }
    }
}

bool TurnFreely(Pixels& p, int hundredths, bool resize, const FillBytes& fill) {
    const double radians = hundredths / 100.0 * std::numbers::pi / 180.0;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    int width = p.width;
    int height = p.height;
    if (resize) {
        // The bounding box of the turned rectangle, less a hair so that
        // sizes that are whole numbers but for rounding do not grow a pixel.
        const double boxWidth = p.width * std::abs(cosine) + p.height * std::abs(sine);
        const double boxHeight = p.width * std::abs(sine) + p.height * std::abs(cosine);
        if (boxWidth > kMaxSide || boxHeight > kMaxSide) return false;
        width = static_cast<int>(std::ceil(boxWidth - 1e-6));
        height = static_cast<int>(std::ceil(boxHeight - 1e-6));
    }
    Pixels out = Pixels::Make(width, height, p.bitsPerPixel);
    if (out.IsEmpty()) return false;
    // A new pixel's centre (X, Y), taken from the new picture's centre, comes
    // from the source point (X cos + Y sin, -X sin + Y cos) from its centre.
    const auto fixed = [](double v) { return static_cast<std::int64_t>(std::llround(v * kOne)); };
    const Sampler step{0, 0, fixed(cosine), fixed(-sine)};
    ForEachBand(height, detail::PixelCount(out), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const double cx = 0.5 - width / 2.0;
            const double cy = y + 0.5 - height / 2.0;
            Sampler s = step;
            s.x = fixed(cx * cosine + cy * sine + p.width / 2.0 - 0.5);
            s.y = fixed(-cx * sine + cy * cosine + p.height / 2.0 - 0.5);
            if (p.bitsPerPixel == 8) SampleRow<1>(p, out.Row(y), width, s, fill);
            else SampleRow<3>(p, out.Row(y), width, s, fill);
        }
    });
    p = std::move(out);
    return true;
}

}  // namespace

bool Rotate(Pixels& p, int angleHundredths, bool resize, std::uint32_t fill) {
    if (!detail::IsUsable(p)) return false;
    const int angle = ((angleHundredths % 36000) + 36000) % 36000;
    if (angle == 0) return true;
    const FillBytes fillBytes = FillFor(p, fill);
    return detail::Guarded([&] {
        if (angle % 9000 == 0) return TurnQuarters(p, angle / 9000, resize, fillBytes);
        return TurnFreely(p, angle, resize, fillBytes);
    });
}

}  // namespace imaging::effects
