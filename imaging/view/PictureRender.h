#pragma once
// Turns a picture into the bitmap a view shows: view-sized, black where the
// picture does not cover, the picture scaled into its zoom rectangle. Each
// view pixel is the mean of the picture pixels it covers (when shrinking) or
// the one it falls on (when enlarging), so a 1:1 rectangle copies exactly.
#include "imaging/Pixels.h"
#include "platform/core/Bitmap.h"

namespace imaging {

// An empty picture or an unknown mode gives an all-black bitmap; an empty
// view an empty one. Any thread (the bitmap is not yet shown anywhere).
platform::Bitmap RenderPicture(const Pixels& pixels, int viewWidth, int viewHeight, int zoomMode);

}  // namespace imaging
