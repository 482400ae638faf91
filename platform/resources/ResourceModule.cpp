#include "ResourceModule.h"

namespace platform {

ResourceModule LoadLibrary(const std::string& path) { return ResourcePack::Open(path); }

void FreeLibrary(ResourceModule& module) { module.reset(); }

BitmapPtr LoadBitmap(const ResourcePack* module, int id) { return module ? module->LoadBitmap(id) : nullptr; }

BitmapPtr LoadBitmap(const ResourceModule& module, int id) { return LoadBitmap(module.get(), id); }

}  // namespace platform
