#pragma once
// Decodes a pack's PNG payload straight into a 32-bit bitmap with libpng,
// without Qt's image plugins, so that any thread may decode, also before the
// application object exists.
#include <cstddef>

#include "platform/core/Bitmap.h"

namespace platform {

// The payload as a bitmap of exactly width x height, or nullptr when it is not
// a PNG image of that size (checked before any pixel memory is taken) or does
// not decode. Alpha, where a payload has it, is dropped.
BitmapPtr DecodePngPayload(const char* data, std::size_t length, int width, int height);

}  // namespace platform
