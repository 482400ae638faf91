#pragma once
// The resource-library calls the programs make, in their Windows shape: a
// program loads its skin pack from the Bin folder at start, loads bitmaps from
// it by number, and frees it at the end.
#include <memory>
#include <string>

#include "platform/core/Bitmap.h"
#include "platform/resources/ResourcePack.h"

namespace platform {

// The loaded pack; it is freed when the handle is reset or destroyed.
using ResourceModule = std::unique_ptr<ResourcePack>;

// Opens the pack at path (the caller owns the result). A missing or damaged
// pack gives nullptr and reports nothing. Any thread.
ResourceModule LoadLibrary(const std::string& path);

// Closes the pack; bitmaps already loaded from it stay valid.
void FreeLibrary(ResourceModule& module);

// A new bitmap, owned by the caller, or nullptr when the module is null or has
// no usable bitmap by that id; nothing is reported either way.
BitmapPtr LoadBitmap(const ResourcePack* module, int id);
BitmapPtr LoadBitmap(const ResourceModule& module, int id);

}  // namespace platform
