#pragma once
// Row loops over three-byte pixels, each with a plain and a vector path
// chosen by what the processor has (VectorLevel.h).
#include <array>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#define KIVO_AVX2_KERNEL [[gnu::target("avx2")]]
#else
#define KIVO_AVX2_KERNEL
#endif

namespace imaging::effects::detail {

// grey[x] = luma of the blue, green, red pixel x; the rows must not overlap.
// 32 pixels a step with AVX2 where the processor has it.
void LumaRow(const std::uint8_t* bgr, std::uint8_t* grey, int width);

// Each grey level of `levels` into all three bytes of pixel x of `bgr`.
void SpreadRow(const std::uint8_t* levels, std::uint8_t* bgr, int width);

}  // namespace imaging::effects::detail

namespace imaging::effects::detail {

// Reverses the order of the `width` pixels of a row in place, each pixel
// keeping its byte order; bytesPerPixel is 1 or 3. Uses byte shuffles where
// the processor has them (SSSE3).
void ReverseRow(std::uint8_t* row, int width, int bytesPerPixel);

}  // namespace imaging::effects::detail

namespace imaging::effects::detail {

// bytes[i] = table[bytes[i]] for `count` bytes. Uses 64-byte table lookups
// where the processor has them (AVX-512 VBMI).
void MapBytes(std::uint8_t* bytes, int count, const std::array<std::uint8_t, 256>& table);

}  // namespace imaging::effects::detail

namespace imaging::effects::detail {

// Hue in fixed point: one sextant of the HSV colour wheel (60 degrees) is
// 1 << kHueSextantBits, the whole wheel six of them.
inline constexpr int kHueSextantBits = 16;
inline constexpr std::int32_t kHueWheel = 6 << kHueSextantBits;

// Turns the hue of the `width` blue, green, red pixels of `bgr` in place by
// `turn` (0 <= turn < kHueWheel), keeping each pixel's largest and smallest
// channel. Eight pixels a step in vector registers where the processor has
// AVX2, with the same results as TurnHueRowPlain.
void TurnHueRow(std::uint8_t* bgr, int width, std::int32_t turn);

// The same, one pixel at a time with branches: the rule the vector path
// must match byte for byte.
void TurnHueRowPlain(std::uint8_t* bgr, int width, std::int32_t turn);

}  // namespace imaging::effects::detail
