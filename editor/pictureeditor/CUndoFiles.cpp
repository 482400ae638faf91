#include "editor/pictureeditor/CUndoFiles.h"

#include <unistd.h>

#include <cstdint>
#include <vector>

#include "imaging/codecs/BmpCodec.h"
#include "imaging/codecs/PictureFile.h"
#include "platform/files/FolderListing.h"
#include "toolkit/InstallFolders.h"

namespace {

constexpr int kUndoBits = 24;

std::string InUndoFolder(const char* name) { return platform::ResolvePathNoCase(GetUndoFolder() + "/" + name); }

// Whole or not at all, and not synced: the pair is scratch space that has
// to outlive the program, not the system, and syncing 36 MB on every effect
// click costs up to seconds.
bool Replace(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return imaging::codecs::ReplaceFile(path, bytes, imaging::codecs::Durability::Unsynced) == imaging::kSuccess;
}

}  // namespace

std::string CUndoFiles::UndoPath() { return InUndoFolder("undo.bmp"); }

std::string CUndoFiles::ScratchPath() { return InUndoFolder("undo1.bmp"); }

bool CUndoFiles::WriteScratch(const imaging::LBitmapBase& picture) {
    if (imaging::codecs::EncodeBmp(picture.GetPixels(), kUndoBits, m_bytes) != imaging::kSuccess) return false;
    return Replace(ScratchPath(), m_bytes);
}

bool CUndoFiles::CommitScratch() {
    // The undo file becomes a second name of the scratch file: no copy. The
    // next scratch write makes a new file and renames it, so the undo file
    // keeps its bytes.
    const std::string undo = UndoPath();
    const std::string part = undo + ".part";
    ::unlink(part.c_str());
    if (::link(ScratchPath().c_str(), part.c_str()) == 0) {
        if (::rename(part.c_str(), undo.c_str()) == 0) return true;
        ::unlink(part.c_str());
        return false;
    }
    // A file system without hard links: copy the bytes.
    if (imaging::codecs::ReadWholeFile(ScratchPath(), m_bytes) != imaging::kSuccess) return false;
    return Replace(undo, m_bytes);
}

int CUndoFiles::LoadUndo(imaging::LBitmapBase& picture) { return picture.Load(UndoPath(), 0); }
