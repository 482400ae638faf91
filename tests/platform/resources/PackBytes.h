#pragma once
// Helpers for tests that build packs and poke at their bytes.
#include <QImage>
#include <cstdint>
#include <string>

namespace kivo::test {

// A picture whose every pixel differs from its neighbours, with magenta
// corners, so a lossy or shifted round trip shows.
QImage PatternImage(int width, int height);

// The bytes of a written pack with two bitmaps: id 10 of 5x4, id 20 of 3x7.
std::string SmallPackBytes();

// Little-endian field access inside a pack's bytes.
void PutU32(std::string& bytes, std::size_t at, std::uint32_t value);
std::uint32_t GetU32(const std::string& bytes, std::size_t at);

}  // namespace kivo::test
