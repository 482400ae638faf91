#include "GallerySkin.h"

#include "GalleryResources.h"
#include "toolkit/InstallFolders.h"

platform::ResourceModule LoadGallerySkin(const std::string& fallbackFolder) {
    const std::string file = std::string("/") + kGallerySkinFile;
    if (platform::ResourceModule skin = platform::LoadLibrary(GetBinFolder() + file)) return skin;
    if (fallbackFolder.empty()) return nullptr;
    return platform::LoadLibrary(fallbackFolder + file);
}
