#pragma once
// The names a recording gets and the command lines of the companion programs.
// Pure functions; any thread.
#include <ctime>
#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

namespace viewer {

// movieFolder + "/Capture" + day of the month + hour + minute + ".avi", the
// numbers in decimal without leading zeros: the 9th at 10:05 gives
// Capture9105.avi. Different moments may share a name (the 1st at 11:05 and
// the 11th at 1:05); a later recording then replaces the earlier file.
std::string AutomaticRecordingName(const std::string& movieFolder, const std::tm& localTime);

// The path the save dialog returned, as the recording file: ".avi" is
// appended when the path holds no '.' anywhere (so a folder name with a dot
// keeps the name as it is).
std::string ChosenRecordingFile(const std::string& path);

// The converter's command line: the program and the recording each in double
// quotes, then the main window's handle as a signed decimal number, parted by
// single blanks. Quotes are not valid in either path here; a path holding one
// would split differently, so such characters are left out (see the .cpp).
std::string ConverterCommandLine(const std::string& program, const std::string& recording, platform::HWND window);

// The editor's command line: its program path in double quotes.
std::string EditorCommandLine(const std::string& program);

}  // namespace viewer
