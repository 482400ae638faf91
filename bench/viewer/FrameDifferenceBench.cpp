// The surveillance mode compares two frames every 500 ms. Sizes: argument 0
// is 640x480, argument 1 is 1920x1080.
//
// BM_PlainLoop          the byte loop as written plainly, at the build's own
//                       optimisation (printed in the context as "optimisation")
// BM_PlainLoopO3        the same loop compiled at -O3 (GCC vectorises it then)
// BM_Sum                SumOfAbsoluteDifferences over the two frames in one go
//                       (the same two frames every time: hot, from the cache)
// BM_SumFresh           the same on cold frames: both are flushed out of every
//                       cache level before each call, outside the timing
// BM_AverageByRows      CFrameDifference::Average: the pictures read row by
//                       row through Access/GetRow/Release, as the viewer does
// BM_OnFrame            CSurveillance::OnFrame on a frame that is not stored:
//                       stamp, frame to picture, comparison, new reference
// All on one thread. The context of the output names the build type, the
// optimisation the plain loop got and the thread count, so that a report
// takes its labels from the build that ran rather than from memory.
#include <benchmark/benchmark.h>
#include <emmintrin.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "SyntheticPicture.h"
#include "viewer/surveillance/FrameDifference.h"
#include "viewer/surveillance/Surveillance.h"

namespace {

struct Size { int width; int height; };
constexpr Size kSizes[] = {{640, 480}, {1920, 1080}};

// Two frames a little apart, as two ticks of a still scene with sensor noise.
struct Frames {
    Size size;
    std::vector<std::uint8_t> a, b;
    LBitmapBase pictureA, pictureB;

    explicit Frames(Size s) : size(s) {
        const std::size_t stride = static_cast<std::size_t>(s.width) * 3;
        a.resize(stride * static_cast<std::size_t>(s.height));
        PaintSyntheticPicture(a.data(), s.width, s.height, stride);
        b = a;
        std::uint32_t grain = 99;
        for (auto& v : b) {
            grain = grain * 1664525u + 1013904223u;
            v = static_cast<std::uint8_t>(v + static_cast<int>(grain >> 30) - 2);
        }
        imaging::BITMAPINFOHEADER info;
        info.biWidth = s.width;
        info.biHeight = s.height;
        info.biBitCount = 24;
        pictureA.ConvertFromDIB(info, a);
        pictureB.ConvertFromDIB(info, b);
    }
};

Frames& FramesFor(const benchmark::State& state) {
    static Frames small(kSizes[0]);
    static Frames large(kSizes[1]);
    return state.range(0) == 0 ? small : large;
}

// The last -O option of the flags this file was compiled with (GCC takes the
// last), "-O0" when there is none and the compiler says it did not optimise.
std::string Optimisation() {
    const std::string flags = KIVO_CXX_FLAGS;
    const std::size_t at = flags.rfind("-O");
    if (at != std::string::npos) return flags.substr(at, flags.find(' ', at) - at);
#ifdef __OPTIMIZE__
    return "-O?";
#else
    return "-O0";
#endif
}

// The loop as one writes it plainly; the sum fits 32 bits for frames up to
// 16 million bytes.
std::uint32_t PlainSum(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += static_cast<std::uint32_t>(std::abs(a[i] - b[i]));
    return sum;
}

__attribute__((optimize("O3"))) std::uint32_t PlainSumO3(const std::uint8_t* a, const std::uint8_t* b,
                                                         std::size_t n) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += static_cast<std::uint32_t>(std::abs(a[i] - b[i]));
    return sum;
}

void SetBytes(benchmark::State& state, const Frames& f) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.a.size()) * 2);
}

void BM_PlainLoop(benchmark::State& state) {
    Frames& f = FramesFor(state);
    for (auto _ : state) benchmark::DoNotOptimize(PlainSum(f.a.data(), f.b.data(), f.a.size()));
    SetBytes(state, f);
}

void BM_PlainLoopO3(benchmark::State& state) {
    Frames& f = FramesFor(state);
    for (auto _ : state) benchmark::DoNotOptimize(PlainSumO3(f.a.data(), f.b.data(), f.a.size()));
    SetBytes(state, f);
}

void BM_Sum(benchmark::State& state) {
    Frames& f = FramesFor(state);
    for (auto _ : state) benchmark::DoNotOptimize(SumOfAbsoluteDifferences(f.a, f.b));
    SetBytes(state, f);
}

// Every cache line of the block out of every cache level (the L3 here is too
// large for a pool of frames to leave it reliably).
void Flush(const std::vector<std::uint8_t>& block) {
    for (std::size_t i = 0; i < block.size(); i += 64) _mm_clflush(block.data() + i);
    _mm_mfence();
}

void BM_SumFresh(benchmark::State& state) {
    const Frames& f = FramesFor(state);
    for (auto _ : state) {
        state.PauseTiming();
        Flush(f.a);
        Flush(f.b);
        state.ResumeTiming();
        benchmark::DoNotOptimize(SumOfAbsoluteDifferences(f.a, f.b));
    }
    SetBytes(state, f);
}

void BM_AverageByRows(benchmark::State& state) {
    Frames& f = FramesFor(state);
    CFrameDifference difference;
    for (auto _ : state) benchmark::DoNotOptimize(difference.Average(f.pictureA, f.pictureB));
    SetBytes(state, f);
}

void BM_OnFrame(benchmark::State& state) {
    Frames& f = FramesFor(state);
    CSurveillance surveillance(nullptr);
    surveillance.SetSensitivity(1000);  // nothing is stored: no disk in the loop
    std::vector<std::uint8_t> frame = f.a;
    surveillance.OnFrame(frame.data(), f.size.width, f.size.height);
    bool even = false;
    for (auto _ : state) {
        state.PauseTiming();
        frame = even ? f.a : f.b;
        even = !even;
        state.ResumeTiming();
        benchmark::DoNotOptimize(surveillance.OnFrame(frame.data(), f.size.width, f.size.height));
    }
    SetBytes(state, f);
}

BENCHMARK(BM_PlainLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoopO3)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sum)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SumFresh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AverageByRows)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::AddCustomContext("build_type", KIVO_BUILD_TYPE);
    benchmark::AddCustomContext("optimisation", Optimisation());
    benchmark::AddCustomContext("threads", "1");
    benchmark::AddCustomContext("BM_Sum", "hot: the same two frames every call");
    benchmark::AddCustomContext("BM_SumFresh", "cold: both frames flushed from every cache level before each call");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
