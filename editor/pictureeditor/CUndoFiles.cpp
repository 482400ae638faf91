#include "editor/pictureeditor/CUndoFiles.h"

#include <cstdint>
#include <vector>

#include "imaging/codecs/PictureFile.h"
#include "platform/files/FolderListing.h"
#include "toolkit/InstallFolders.h"

namespace {

constexpr int kUndoBits = 24;
constexpr int kUndoQuality = 30;

std::string InUndoFolder(const char* name) { return platform::ResolvePathNoCase(GetUndoFolder() + "/" + name); }

}  // namespace

std::string CUndoFiles::UndoPath() { return InUndoFolder("undo.bmp"); }

std::string CUndoFiles::ScratchPath() { return InUndoFolder("undo1.bmp"); }

bool CUndoFiles::WriteScratch(const imaging::LBitmapBase& picture) {
    return picture.Save(ScratchPath(), imaging::kFileBmp, kUndoBits, kUndoQuality) == imaging::kSuccess;
}

bool CUndoFiles::CommitScratch() {
    std::vector<std::uint8_t> bytes;
    if (imaging::codecs::ReadWholeFile(ScratchPath(), bytes) != imaging::kSuccess) return false;
    return imaging::codecs::ReplaceFile(UndoPath(), bytes) == imaging::kSuccess;
}

int CUndoFiles::LoadUndo(imaging::LBitmapBase& picture) { return picture.Load(UndoPath(), 0); }
