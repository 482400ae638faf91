#pragma once
// Files compared byte for byte in transfer tests: a reproducible pattern of
// any size that repeats no short period, and a whole file read back.
#include <fstream>
#include <iterator>
#include <string>

namespace kivo::test {

inline std::string Pattern(std::size_t size, unsigned seed) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 2654435761u + seed + i / 8191) >> 5);
    return s;
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace kivo::test
