// The AVI to MPEG conversion of the encoder layer on one AVI file, for
// compare_mpeg.sh to set beside the ffmpeg command.
//
//   bench_mpeg --avi=FILE [Google Benchmark options]
//   bench_mpeg --avi=FILE --once    one conversion, timed from outside as a
//                                   command is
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
    bool once = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--avi=", 6) == 0) g_avi = argv[i] + 6;
        if (std::strcmp(argv[i], "--once") == 0) once = true;
    }
    if (g_avi.empty()) {
        std::fprintf(stderr, "usage: bench_mpeg --avi=FILE [--once | benchmark options]\n");
        return 2;
    }
    if (once) {
        std::atomic<bool> cancel{false};
        const encoder::EncodeResult result = encoder::AviToMpeg().Convert(g_avi, nullptr, cancel);
        if (result == encoder::EncodeResult::Ok) return 0;
        std::fprintf(stderr, "bench_mpeg: %s\n", std::string(encoder::Describe(result)).c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
