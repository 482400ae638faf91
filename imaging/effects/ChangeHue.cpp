// ChangeHue: turns the hue of every pixel on the HSV colour wheel and keeps
// its largest and smallest channel, so value and saturation stay as they were
// and grey pixels do not change. The per-pixel work is in HueRow.cpp.
#include <cstdint>

#include "imaging/effects/Effects.h"
#include "imaging/effects/PixelRows.h"
#include "imaging/effects/RowKernels.h"

namespace imaging::effects {

bool ChangeHue(Pixels& p, int angleDegrees) {
    if (!detail::IsUsable(p)) return false;
    const int angle = ((angleDegrees % 360) + 360) % 360;
    if (angle == 0 || p.bitsPerPixel == 8) return true;
    const auto turn = static_cast<std::int32_t>((static_cast<std::int64_t>(angle) * detail::kHueWheel + 180) / 360);
    const int width = p.width;
    detail::ForEachRow(p, [turn, width](std::uint8_t* row, int) { detail::TurnHueRow(row, width, turn); });
    return true;
}

}  // namespace imaging::effects
