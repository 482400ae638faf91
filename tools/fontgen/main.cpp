// kivo-fontgen OUTPUT: writes the time stamp's digit font (font.dat, 858
// bytes) to OUTPUT. Run by the build; the file is installed into Data.
#include <cstdio>
#include <memory>

#include "FontGlyphs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kivo-fontgen OUTPUT\n");
        return 2;
    }
    const std::array<std::uint8_t, fontgen::kFileSize> bytes = fontgen::MakeFontFile();
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(argv[1], "wb"), &std::fclose);
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        std::fprintf(stderr, "kivo-fontgen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
