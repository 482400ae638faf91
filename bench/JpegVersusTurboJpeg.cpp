// bench_jpeg_turbojpeg: JPEG load and save through the picture class beside
// libjpeg-turbo's TurboJPEG interface used the plain way, in one process on
// the same files, the two sides taking turns call by call (the order swapped
// every pair). See bench/README.md.
//
//   bench_jpeg_turbojpeg [--calls N]
//
// Equal work on both sides:
//   load  read the whole file from the folder (in memory where /dev/shm
//         exists), make a decompressor, decode into 24-bit rows of a
//         picture kept between calls (rows padded to 4 bytes), with the
//         same decoder flags (stop on a warning, limit the scans);
//   save  make a compressor, encode the same 24-bit picture at quality 86
//         (the editor's factor 30) and 4:2:0, and replace the file: a new
//         file beside it, written, flushed to the disk, renamed over it.
// The sample is bench_jpeg's synthetic picture. One thread a side; hot (the
// file in the page cache); each pair gives a ratio TurboJPEG / Kivo (above
// 1: Kivo is faster), and a figure is the median of those ratios.
#include <fcntl.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SyntheticPicture.h"
#include "imaging/LBitmapBase.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TjDestroyer {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDestroyer>;

constexpr int kFactor = 30;       // the editor's saving factor
constexpr int kQuality = 86;      // what that factor means to libjpeg
constexpr int kDecodeFlags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;

std::filesystem::path MakeFolder() {
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::filesystem::path folder = base / ("kivo-bench-jpeg-tj-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// The synthetic picture in 24-bit rows padded to 4 bytes, top row first.
struct Rows {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<std::uint8_t> bits;
};

Rows MakeRows(int width, int height) {
    Rows rows{width, height, (width * 3 + 3) & ~3, {}};
    rows.bits.resize(static_cast<std::size_t>(rows.stride) * static_cast<std::size_t>(height));
    PaintSyntheticPicture(rows.bits.data(), width, height, static_cast<std::size_t>(rows.stride));
    return rows;
}

imaging::LBitmapBase PictureOf(const Rows& rows) {
    imaging::BITMAPINFOHEADER info{};
    info.biSize = 40;
    info.biWidth = rows.width;
    info.biHeight = -rows.height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    imaging::LBitmapBase picture;
    if (picture.ConvertFromDIB(info, rows.bits) != imaging::kSuccess) std::abort();
    return picture;
}

std::vector<unsigned char> ReadWhole(const std::string& path) {
    std::vector<unsigned char> bytes;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) std::abort();
    std::fseek(in, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(std::ftell(in)));
    std::fseek(in, 0, SEEK_SET);
    const bool read = std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
    std::fclose(in);
    if (!read) std::abort();
    return bytes;
}

// TurboJPEG's plain decode into the kept rows.
void PlainLoad(const std::string& path, Rows& kept) {
    const std::vector<unsigned char> file = ReadWhole(path);
    TjHandle handle(tjInitDecompress());
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (!handle || tjDecompressHeader3(handle.get(), file.data(), file.size(), &width, &height, &subsampling,
                                       &colourspace) != 0)
        std::abort();
    kept.width = width;
    kept.height = height;
    kept.stride = (width * 3 + 3) & ~3;
    kept.bits.resize(static_cast<std::size_t>(kept.stride) * static_cast<std::size_t>(height));
    if (tjDecompress2(handle.get(), file.data(), file.size(), kept.bits.data(), width, kept.stride, height, TJPF_BGR,
                      kDecodeFlags) != 0)
        std::abort();
}

// TurboJPEG's plain encode, then the file replaced as the picture class does.
void PlainSave(const Rows& rows, const std::string& path) {
    TjHandle handle(tjInitCompress());
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (!handle || tjCompress2(handle.get(), rows.bits.data(), rows.width, rows.stride, rows.height, TJPF_BGR, &buffer,
                               &size, TJSAMP_420, kQuality, 0) != 0)
        std::abort();
    const std::string temp = path + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = fd >= 0;
    for (unsigned long done = 0; ok && done < size;) {
        const ssize_t n = ::write(fd, buffer + done, size - done);
        ok = n > 0;
        if (ok) done += static_cast<unsigned long>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    tjFree(buffer);
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) std::abort();
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

double Quartile(std::vector<double> v, int which) {
    std::sort(v.begin(), v.end());
    return v[(v.size() - 1) * static_cast<std::size_t>(which) / 4];
}

// Times the two sides call by call and prints one row of the table.
void Compare(const char* what, const char* size, int calls, const std::function<void()>& kivo,
             const std::function<void()>& plain) {
    kivo();  // both sides once untimed, so that the file exists for both
    plain();
    std::vector<double> kivoMs, plainMs, ratios;
    for (int call = 0; call < calls; ++call) {
        double k = 0, p = 0;
        for (int side = 0; side < 2; ++side) {
            const bool kivoNow = (side == 0) == (call % 2 == 0);
            const auto start = Clock::now();
            kivoNow ? kivo() : plain();
            (kivoNow ? k : p) = Ms(Clock::now() - start);
        }
        kivoMs.push_back(k);
        plainMs.push_back(p);
        ratios.push_back(p / k);
    }
    std::printf("| %s | %s | %d | %.2f | %.2f | %.2fx | %.2f-%.2f |\n", what, size, calls, Median(kivoMs),
                Median(plainMs), Median(ratios), Quartile(ratios, 1), Quartile(ratios, 3));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int calls = 21;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--calls") calls = std::max(1, std::atoi(argv[i + 1]));
    const std::filesystem::path folder = MakeFolder();
    std::printf("Build %s, one thread a side, hot (files in %s); median of per-call ratios, calls alternating;\n"
                "ratio = TurboJPEG / Kivo, above 1: Kivo is faster.\n\n",
                KIVO_BUILD_TYPE, folder.parent_path().c_str());
    std::printf("| Call | Picture | Calls | Kivo ms | TurboJPEG ms | Ratio | Quartiles |\n|---|---|---:|---:|---:|---:|---|\n");
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{4000, 3000}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        const Rows rows = MakeRows(width, height);
        const imaging::LBitmapBase picture = PictureOf(rows);
        const std::string sample = (folder / ("sample-" + size + ".jpg")).string();
        if (picture.Save(sample, imaging::kFileJpeg, 24, kFactor) != imaging::kSuccess) std::abort();

        imaging::LBitmapBase loaded;
        Rows kept;
        Compare("load", size.c_str(), calls,
                [&] { if (loaded.Load(sample) != imaging::kSuccess) std::abort(); },
                [&] { PlainLoad(sample, kept); });
        const std::string kivoOut = (folder / "kivo.jpg").string();
        const std::string plainOut = (folder / "plain.jpg").string();
        Compare("save", size.c_str(), calls,
                [&] { if (picture.Save(kivoOut, imaging::kFileJpeg, 24, kFactor) != imaging::kSuccess) std::abort(); },
                [&] { PlainSave(rows, plainOut); });
        if (std::filesystem::file_size(kivoOut) != std::filesystem::file_size(plainOut))
            std::printf("(the two saved files differ in size: %ju and %ju bytes)\n",
                        static_cast<std::uintmax_t>(std::filesystem::file_size(kivoOut)),
                        static_cast<std::uintmax_t>(std::filesystem::file_size(plainOut)));
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
