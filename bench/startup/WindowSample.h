#pragma once
// What a window shows, sampled along three rows (a quarter, half and three
// quarters down): enough to tell a drawn window from a half-drawn or blank
// one, and cheap enough to take every millisecond without slowing the server.
#include <cstdint>
#include <vector>

namespace startupbench {

struct WindowSample {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, the three rows one after another
    // Per pixel: whether the window draws it (not a hole of its shape showing the
    // empty screen). Set on a reference sample only.
    std::vector<std::uint8_t> drawn;

    static constexpr int kRows = 3;
    static int RowY(int row, int height) { return height * (row + 1) / (kRows + 1); }
};

// The share of the reference's drawn pixels that the sample shows alike
// (within a small tolerance per channel); 0 when the sizes differ.
double MatchingShare(const WindowSample& reference, const WindowSample& sample);

}  // namespace startupbench
