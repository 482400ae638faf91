#include "editor/pictureeditor/CUndoFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/codecs/BmpCodec.h"
#include "imaging/codecs/PictureFile.h"
#include "platform/files/FolderListing.h"
#include "toolkit/InstallFolders.h"

namespace {

constexpr int kUndoBits = 24;

std::string InUndoFolder(const char* name) { return platform::ResolvePathNoCase(GetUndoFolder() + "/" + name); }

// Writes bytes to a new file beside path and renames it over path, so a
// reader finds the old file or the new one, never half of one. Not synced:
// the pair is scratch space that has to outlive the program, not the
// system, and syncing 36 MB on every effect click would cost seconds.
bool WriteBeside(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string part = path + ".part";
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool written = ::close(fd) == 0 && done == bytes.size();
    if (written && ::rename(part.c_str(), path.c_str()) == 0) return true;
    ::unlink(part.c_str());
    return false;
}

}  // namespace

std::string CUndoFiles::UndoPath() { return InUndoFolder("undo.bmp"); }

std::string CUndoFiles::ScratchPath() { return InUndoFolder("undo1.bmp"); }

bool CUndoFiles::WriteScratch(const imaging::LBitmapBase& picture) {
    if (imaging::codecs::EncodeBmp(picture.GetPixels(), kUndoBits, m_bytes) != imaging::kSuccess) return false;
    return WriteBeside(ScratchPath(), m_bytes);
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
    return WriteBeside(undo, m_bytes);
}

int CUndoFiles::LoadUndo(imaging::LBitmapBase& picture) { return picture.Load(UndoPath(), 0); }
