#pragma once
// The picture editor's one step of undo, kept in two files of the install
// root's Undo folder so that it outlives the program: undo.bmp holds the
// working picture as it was before the last change, undo1.bmp is scratch
// space. Both are 24-bit BMP. Names are found without regard to case
// ("Undo.bmp" left by another run is the same file). The files are
// overwritten, never deleted. User-interface thread.
#include <string>

#include "imaging/LBitmapBase.h"

class CUndoFiles {
public:
    // Full paths of the two files in the Undo folder.
    static std::string UndoPath();
    static std::string ScratchPath();

    // Writes picture to the scratch file; false when it could not be written.
    static bool WriteScratch(const imaging::LBitmapBase& picture);
    // Copies the scratch file over the undo file, which is replaced whole or
    // not at all; false on failure.
    static bool CommitScratch();
    // Loads the undo file into picture; an imaging result (kSuccess or a
    // code below 1, picture then empty).
    static int LoadUndo(imaging::LBitmapBase& picture);
};
