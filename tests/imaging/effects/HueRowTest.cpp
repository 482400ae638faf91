// ChangeHue's vector row loop against its one-pixel-at-a-time rule: every
// 24-bit colour at turns near the sextant edges, and every tail length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "imaging/effects/RowKernels.h"

namespace effects_test {
namespace {

namespace detail = imaging::effects::detail;

// The turn ChangeHue uses for a whole angle in degrees.
std::int32_t TurnFor(int angle) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(angle) * detail::kHueWheel + 180) / 360);
}

TEST(HueRowTest, VectorLoopMatchesThePlainRuleForEveryColour) {
    // Turns onto, just before and past sextant edges and round the wheel.
    std::vector<std::int32_t> turns;
    for (int angle : {1, 59, 60, 90, 180, 299, 359}) turns.push_back(TurnFor(angle));
    // One row a red level: all 65536 green and blue pairs.
    constexpr int kWidth = 256 * 256;
    std::vector<std::uint8_t> colours(std::size_t{kWidth} * 3);
    std::vector<std::uint8_t> fast(colours.size());
    std::vector<std::uint8_t> plain(colours.size());
    for (int red = 0; red < 256; ++red) {
        for (int i = 0; i < kWidth; ++i) {
            colours[std::size_t(i) * 3] = static_cast<std::uint8_t>(i & 0xFF);
            colours[std::size_t(i) * 3 + 1] = static_cast<std::uint8_t>(i >> 8);
            colours[std::size_t(i) * 3 + 2] = static_cast<std::uint8_t>(red);
        }
        for (std::int32_t turn : turns) {
            fast = colours;
            plain = colours;
            detail::TurnHueRow(fast.data(), kWidth, turn);
            detail::TurnHueRowPlain(plain.data(), kWidth, turn);
            if (fast == plain) continue;
            for (int i = 0; i < kWidth; ++i) {
                const std::size_t at = std::size_t(i) * 3;
                ASSERT_TRUE(fast[at] == plain[at] && fast[at + 1] == plain[at + 1] && fast[at + 2] == plain[at + 2])
                    << "turn " << turn << ", blue " << int(colours[at]) << " green " << int(colours[at + 1]) << " red "
                    << red << ": got " << int(fast[at]) << " " << int(fast[at + 1]) << " " << int(fast[at + 2])
                    << ", expected " << int(plain[at]) << " " << int(plain[at + 1]) << " " << int(plain[at + 2]);
            }
        }
    }
}

// Rows of every length up to a few vector steps: the plain loop finishes the
// tail, and nothing past the row's last pixel is touched.
TEST(HueRowTest, EveryTailLengthMatchesThePlainRule) {
    std::mt19937 random(5);
    for (int width = 0; width <= 40; ++width) {
        std::vector<std::uint8_t> row(std::size_t(width) * 3 + 8);
        for (std::uint8_t& byte : row) byte = static_cast<std::uint8_t>(random() & 0xFF);
        std::vector<std::uint8_t> fast = row;
        std::vector<std::uint8_t> plain = row;
        detail::TurnHueRow(fast.data(), width, TurnFor(137));
        detail::TurnHueRowPlain(plain.data(), width, TurnFor(137));
        EXPECT_EQ(fast, plain) << width;
        EXPECT_TRUE(std::equal(fast.end() - 8, fast.end(), row.end() - 8)) << width;
    }
}

}  // namespace
}  // namespace effects_test
