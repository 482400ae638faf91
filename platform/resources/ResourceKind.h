#pragma once
// What a numbered image in a skin pack is for. The values are stored in the
// pack file and must not change.
#include <cstdint>

namespace platform {

enum class ResourceKind : std::uint32_t {
    Bitmap = 0,  // any size: window backgrounds, button states, glyphs
    Icon = 1,    // 16x16 or 32x32, transparent where magenta
};

// True for the sizes an icon may have.
constexpr bool IsIconSize(int width, int height) {
    return width == height && (width == 16 || width == 32);
}

}  // namespace platform
