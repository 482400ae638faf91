#include "toolkit/ProgramStart.h"

#include <cstdio>
#include <cstring>

#include "toolkit/InstallFolders.h"

std::optional<std::optional<std::string>> ParseScreenshotArgument(const char* program, int argc, char** argv) {
    std::optional<std::string> screenshot;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc && argv[i + 1][0] != '\0') {
            screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "%s: unexpected argument \"%s\"\nusage: %s [--screenshot FILE]\n", program, argv[i],
                         program);
            return std::nullopt;
        }
    }
    return screenshot;
}

platform::ResourceModule LoadProgramPack(const std::string& file, const std::string& fallbackFolder) {
    if (platform::ResourceModule pack = platform::LoadLibrary(GetBinFolder() + "/" + file)) return pack;
    if (fallbackFolder.empty()) return nullptr;
    return platform::LoadLibrary(fallbackFolder + "/" + file);
}
