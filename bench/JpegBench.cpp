// JPEG load and save through LBitmapBase on synthetic 640x480 and 4000x3000
// pictures, as the editor saves them: 24 bits per pixel at quality factor 30.
// Files go to a temporary folder (in memory where /dev/shm exists), or to
// the folder KIVO_BENCH_JPEG_DIR names, where the samples are kept with the
// picture each was made from (sampleN.ppm), so that compare_imaging.py can
// run djpeg and cjpeg on the same files.
#include <benchmark/benchmark.h>

#include "SyntheticPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "imaging/LBitmapBase.h"

namespace {

using imaging::LBitmapBase;

const char* KeptFolder() { return std::getenv("KIVO_BENCH_JPEG_DIR"); }

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        if (KeptFolder() != nullptr && *KeptFolder() != '\0') return std::filesystem::path(KeptFolder());
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::filesystem::path made = base / ("kivo-bench-jpeg-" + std::to_string(getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return folder;
}

// Gradients, waves and grain, as in bench_effects.
LBitmapBase MakePicture(int width, int height) {
    imaging::BITMAPINFOHEADER info{};
    info.biSize = 40;
    info.biWidth = width;
    info.biHeight = -height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    const int stride = (width * 3 + 3) & ~3;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    PaintSyntheticPicture(bits.data(), width, height, static_cast<std::size_t>(stride));
    LBitmapBase picture;
    if (picture.ConvertFromDIB(info, bits) != imaging::kSuccess) std::abort();
    return picture;
}

// The picture MakePicture makes, as a binary PPM (red, green, blue): cjpeg's input.
void WritePpm(int width, int height, const std::string& file) {
    const auto rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> bits(rowBytes * static_cast<std::size_t>(height));
    PaintSyntheticPicture(bits.data(), width, height, rowBytes);
    for (std::size_t i = 0; i < bits.size(); i += 3) std::swap(bits[i], bits[i + 2]);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) std::abort();
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    const bool written = std::fwrite(bits.data(), 1, bits.size(), out) == bits.size();
    if (std::fclose(out) != 0 || !written) std::abort();
}

struct Size {
    int width;
    int height;
};
constexpr Size kSizes[] = {{640, 480}, {4000, 3000}};

std::string SampleFile(int which) {
    const Size size = kSizes[which];
    const std::string file = (Folder() / ("sample" + std::to_string(which) + ".jpg")).string();
    if (!std::filesystem::exists(file)) {
        if (MakePicture(size.width, size.height).Save(file, imaging::kFileJpeg, 24, 30) != imaging::kSuccess) std::abort();
        if (KeptFolder() != nullptr) WritePpm(size.width, size.height, (Folder() / ("sample" + std::to_string(which) + ".ppm")).string());
    }
    return file;
}

void BM_JpegLoad(benchmark::State& state) {
    const std::string file = SampleFile(static_cast<int>(state.range(0)));
    LBitmapBase picture;
    for (auto _ : state) {
        if (picture.Load(file) != imaging::kSuccess) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(picture.GetWidth());
    }
}

void BM_JpegSave(benchmark::State& state) {
    const Size size = kSizes[state.range(0)];
    const LBitmapBase picture = MakePicture(size.width, size.height);
    const std::string file = (Folder() / "saved.jpg").string();
    for (auto _ : state) {
        if (picture.Save(file, imaging::kFileJpeg, 24, 30) != imaging::kSuccess) state.SkipWithError("save failed");
    }
}

BENCHMARK(BM_JpegLoad)->Arg(0)->Arg(1)->ArgName("large")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegSave)->Arg(0)->Arg(1)->ArgName("large")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (KeptFolder() == nullptr) {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    }
    return 0;
}
