#pragma once
// Finding and opening the gallery's skin pack.
#include <string>

#include "platform/resources/ResourceModule.h"

// Opens Gallery.kvpack in the install root's Bin folder or, when that has no
// usable pack, in fallbackFolder (the program's own folder, so that the
// program also runs from the build tree). The caller owns the result and
// frees it after the last window is gone. nullptr when neither folder has a
// usable pack. User-interface thread (the install root is looked up once).
platform::ResourceModule LoadGallerySkin(const std::string& fallbackFolder);
