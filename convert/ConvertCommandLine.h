#pragma once
// The converter's command line: MpegPack <AVI path> <window handle>.
#include <string>

#include "platform/core/WinTypes.h"

struct ConvertCommandLine {
    std::string aviPath;        // empty: none given, or longer than the path buffer holds
    platform::HWND notify = 0;  // window that receives the completion record

    // With two or more arguments (after the program name) the first is the
    // path and the second the window handle as a signed decimal number (text
    // that is no number reads as 0); further arguments are ignored. Fewer
    // than two arguments give an empty path and no window. A path longer than
    // kMaxAviPath bytes is refused whole rather than cut to another name.
    static ConvertCommandLine Parse(int argc, const char* const* argv);
};
