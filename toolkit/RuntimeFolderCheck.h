#pragma once
// Every program needs the user's private runtime folder: the other programs
// find its windows there, and its single-copy rule lives there. A program
// that cannot use it safely must not run half-working:
//
//     if (!RequirePrivateRuntimeFolder("MPEG 압축")) return 1;
#include <string_view>

// True when the runtime folder is present (made if missing) and private to
// the user. Otherwise says why on stderr and in a message box captioned with
// the program's caption, and returns false: the caller ends. UI thread; a
// QApplication must exist.
bool RequirePrivateRuntimeFolder(std::string_view caption);
