// JPEG load and save through LBitmapBase on synthetic 640x480 and 4000x3000
// pictures, as the editor saves them: 24 bits per pixel at quality factor 30.
// Files go to a temporary folder (in memory where /dev/shm exists).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "imaging/LBitmapBase.h"

namespace {

using imaging::LBitmapBase;

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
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
    std::uint32_t grain = 12345;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bits.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        for (int x = 0; x < width; ++x) {
            grain = grain * 1664525u + 1013904223u;
            const int noise = static_cast<int>(grain >> 28) - 8;
            const double wave = std::sin(x * 0.021) * std::cos(y * 0.017);
            row[3 * x] = static_cast<std::uint8_t>(std::clamp(x * 255 / width + noise, 0, 255));
            row[3 * x + 1] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(128 + 100 * wave) + noise, 0, 255));
            row[3 * x + 2] = static_cast<std::uint8_t>(std::clamp(y * 255 / height + noise, 0, 255));
        }
    }
    LBitmapBase picture;
    if (picture.ConvertFromDIB(info, bits) != imaging::kSuccess) std::abort();
    return picture;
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
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    return 0;
}
