#include "toolkit/ProgramStart.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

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

namespace {

// The running program's folder, read from the kernel: there may be no
// application object yet to ask.
std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

// The pack file from the install root's Bin folder, else from fallbackFolder
// (empty: none).
platform::ResourceModule LoadProgramPack(const std::string& file, const std::string& fallbackFolder) {
    if (platform::ResourceModule pack = platform::LoadLibrary(GetBinFolder() + "/" + file)) return pack;
    if (fallbackFolder.empty()) return nullptr;
    return platform::LoadLibrary(fallbackFolder + "/" + file);
}

}  // namespace

ProgramPacks OpenProgramPacks(const std::string& skinFile, const std::string& ownFile, std::vector<int> firstFrame) {
    const std::string folder = ProgramFolder();
    ProgramPacks packs{LoadProgramPack(skinFile, folder), LoadProgramPack(ownFile, folder)};
    if (packs.skin) packs.skin->Prefetch(std::move(firstFrame));
    return packs;
}

