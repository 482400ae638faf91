// The AVI to MPEG conversion of the encoder layer on one AVI file, for
// compare_mpeg.sh to set beside the ffmpeg command.
//
//   bench_mpeg --avi=FILE [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "encoder/AviToMpeg.h"

namespace {

std::string g_avi;

void BM_AviToMpeg(benchmark::State& state) {
    std::atomic<bool> cancel{false};
    for (auto _ : state) {
        const encoder::EncodeResult result = encoder::AviToMpeg().Convert(g_avi, nullptr, cancel);
        if (result != encoder::EncodeResult::Ok) {
            state.SkipWithError(std::string(encoder::Describe(result)).c_str());
            break;
        }
    }
}
BENCHMARK(BM_AviToMpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--avi=", 6) == 0) g_avi = argv[i] + 6;
    }
    if (g_avi.empty()) {
        std::fprintf(stderr, "usage: bench_mpeg --avi=FILE [benchmark options]\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
