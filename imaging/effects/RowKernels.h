#pragma once
// Row loops over three-byte pixels. GCC vectorises them only with byte
// shuffles (SSSE3 and later), which the x86-64 baseline lacks, so they are
// built twice and the machine's best copy is chosen when the program loads.
#include <array>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KIVO_ROW_KERNEL [[gnu::target_clones("avx2", "default")]]
#else
#define KIVO_ROW_KERNEL
#endif

namespace imaging::effects::detail {

// grey[x] = luma of the blue, green, red pixel x; the rows must not overlap.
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
