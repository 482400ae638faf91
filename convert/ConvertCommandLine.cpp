/*
 * Turns two positional arguments into a path and a numeric window handle, leaving empty text or 0
 * for what cannot be used.
 */
#include "ConvertCommandLine.h"

#include <cstdlib>

#include "ConvertResources.h"

ConvertCommandLine ConvertCommandLine::Parse(int argc, const char* const* argv) {
    ConvertCommandLine line;
    if (argc < 3 || !argv) return line;
    // A std::string cannot be built from a null pointer, so null becomes empty text.
    const std::string path = argv[1] ? argv[1] : "";
    if (path.size() <= kMaxAviPath) line.aviPath = path;
    line.notify = argv[2] ? static_cast<platform::HWND>(std::strtoll(argv[2], nullptr, 10)) : 0;
    return line;
}
