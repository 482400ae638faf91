// Runs a fuzz target's inputs once each, outside libFuzzer: files and the
// files of folders named on the command line. Built without sanitizers so
// that Valgrind can watch the whole decoding, inside the codec libraries
// too, which the fuzzer's instrumentation does not reach.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool Replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << file << '\n';
        return false;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long replayed = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            for (const auto& entry : std::filesystem::directory_iterator(path, error))
                if (entry.is_regular_file()) ok = Replay(entry.path()) && ok, ++replayed;
        } else {
            ok = Replay(path) && ok;
            ++replayed;
        }
        if (error) {
            std::cerr << path << ": " << error.message() << '\n';
            ok = false;
        }
    }
    std::cout << replayed << " inputs replayed\n";
    return ok ? 0 : 1;
}
