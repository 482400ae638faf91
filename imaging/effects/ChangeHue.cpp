// ChangeHue: turns the hue of every pixel on the HSV colour wheel and keeps
// its largest and smallest channel, so value and saturation stay as they were
// and grey pixels do not change.
#include <algorithm>
#include <array>
#include <cstdint>

#include "imaging/effects/Effects.h"
#include "imaging/effects/PixelRows.h"

namespace imaging::effects {

namespace {

// Hue in fixed point: one sextant of the wheel (60 degrees) is 1 << 16.
constexpr int kSextantBits = 16;
constexpr std::int32_t kSextant = 1 << kSextantBits;
constexpr std::int32_t kWheel = 6 * kSextant;

// ceil(2^32 / d): (x * kReciprocal[d]) >> 16 is x / d in hue units, without a
// division per pixel.
constexpr std::array<std::uint64_t, 256> MakeReciprocals() {
    std::array<std::uint64_t, 256> table{};
    for (std::uint64_t d = 1; d < 256; ++d) table[d] = ((std::uint64_t{1} << 32) + d - 1) / d;
    return table;
}
constexpr std::array<std::uint64_t, 256> kReciprocal = MakeReciprocals();

std::int32_t Fraction(int rise, int spread) {
    return static_cast<std::int32_t>((static_cast<std::uint64_t>(rise) * kReciprocal[spread]) >> 16);
}

// One pixel, bytes in blue, green, red order.
void TurnPixel(std::uint8_t* px, std::int32_t turn) {
    const int b = px[0], g = px[1], r = px[2];
    const int high = std::max(r, std::max(g, b));
    const int low = std::min(r, std::min(g, b));
    const int spread = high - low;
    if (spread == 0) return;

    // The sextant follows from which channel is largest and which smallest;
    // the third channel's place between them gives the position inside it.
    std::int32_t hue;
    if (r == high && b == low) hue = Fraction(g - low, spread);
    else if (g == high && b == low) hue = 2 * kSextant - Fraction(r - low, spread);
    else if (g == high) hue = 2 * kSextant + Fraction(b - low, spread);
    else if (b == high && r == low) hue = 4 * kSextant - Fraction(g - low, spread);
    else if (b == high) hue = 4 * kSextant + Fraction(r - low, spread);
    else hue = kWheel - Fraction(b - low, spread);

    hue += turn;
    if (hue >= kWheel) hue -= kWheel;
    const int sextant = hue >> kSextantBits;
    const std::int32_t along = hue & (kSextant - 1);
    const std::int32_t toward = (sextant & 1) ? kSextant - along : along;
    const auto middle = static_cast<std::uint8_t>(low + ((spread * toward + kSextant / 2) >> kSextantBits));
    const auto top = static_cast<std::uint8_t>(high);
    const auto bottom = static_cast<std::uint8_t>(low);
    switch (sextant) {
        case 0: px[2] = top; px[1] = middle; px[0] = bottom; break;
        case 1: px[2] = middle; px[1] = top; px[0] = bottom; break;
        case 2: px[2] = bottom; px[1] = top; px[0] = middle; break;
        case 3: px[2] = bottom; px[1] = middle; px[0] = top; break;
        case 4: px[2] = middle; px[1] = bottom; px[0] = top; break;
        default: px[2] = top; px[1] = bottom; px[0] = middle; break;
    }
}

}  // namespace

bool ChangeHue(Pixels& p, int angleDegrees) {
    if (!detail::IsUsable(p)) return false;
    const int angle = ((angleDegrees % 360) + 360) % 360;
    if (angle == 0 || p.bitsPerPixel == 8) return true;
    const auto turn = static_cast<std::int32_t>((static_cast<std::int64_t>(angle) * kWheel + 180) / 360);
    const int width = p.width;
    detail::ForEachRow(p, [turn, width](std::uint8_t* row, int) {
        for (int x = 0; x < width; ++x) TurnPixel(row + 3 * x, turn);
    });
    return true;
}

}  // namespace imaging::effects
