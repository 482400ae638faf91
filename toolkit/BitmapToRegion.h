#pragma once
// Turns a skin bitmap into the outline of a frameless window: the areas painted
// in the key colour are cut away, the rest becomes the region.
#include <memory>

#include "platform/core/Bitmap.h"
#include "platform/core/Region.h"
#include "platform/core/WinTypes.h"

// Returns a new region, owned by the caller, covering every pixel of `bitmap`
// whose colour lies outside the key range, in the bitmap's own coordinates with
// (0, 0) at its top-left corner.
//
// The key range is, per channel, from the key's byte up to that byte plus the
// tolerance's byte, capped at 255, bounds included; a pixel is cut away only
// when its red, green and blue all lie in their ranges. Key and tolerance are
// COLORREF words (0x00BBGGRR); the alpha byte of the pixels is ignored.
//
// Returns nullptr only when `bitmap` is null. A bitmap that is entirely in the
// key range, or has no pixels at all, gives an empty region. The bitmap is only
// read, never changed. Safe to call from any thread as long as no other thread
// writes to the bitmap meanwhile.
std::unique_ptr<platform::Region> BitmapToRegion(const platform::Bitmap* bitmap,
                                                 platform::COLORREF key = 0xFF00FF,
                                                 platform::COLORREF tolerance = 0x101010);
