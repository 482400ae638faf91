#pragma once
// The picture editor's one step of undo, kept in two files of the install
// root's Undo folder so that it outlives the program: undo.bmp holds the
// working picture as it was before the last change, undo1.bmp is scratch
// space. Both are 24-bit BMP, each written whole or not at all. Names are
// found without regard to case ("Undo.bmp" left by another run is the same
// file). The files are overwritten, never deleted. User-interface thread.
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/LBitmapBase.h"

class CUndoFiles {
public:
    // Full paths of the two files in the Undo folder.
    static std::string UndoPath();
    static std::string ScratchPath();

    // Writes picture to the scratch file; false when it could not be written.
    bool WriteScratch(const imaging::LBitmapBase& picture);
    // Makes the scratch file the undo file, which is replaced whole or not
    // at all; false on failure.
    bool CommitScratch();
    // Loads the undo file into picture; an imaging result (kSuccess or a
    // code below 1, picture then empty).
    static int LoadUndo(imaging::LBitmapBase& picture);

private:
    // The file's bytes, kept between writes: a 12-megapixel picture is 36 MB,
    // and memory already in use is much faster to fill than fresh memory.
    std::vector<std::uint8_t> m_bytes;
};
