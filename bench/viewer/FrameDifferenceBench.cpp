// The surveillance mode compares two frames every 500 ms. Sizes: argument 0
// is 640x480, argument 1 is 1920x1080.
//
// BM_PlainLoop          the byte loop as written plainly, at the build's -O2
// BM_PlainLoopO3        the same loop compiled at -O3 (GCC vectorises it then)
// BM_Sum                SumOfAbsoluteDifferences over the two frames in one go
//                       (the same two frames every time: from the cache)
// BM_SumFresh           the same over pairs of frames taken in turn from about
//                       32 MB of them, so that the frames come from memory
// BM_AverageByRows      CFrameDifference::Average: the pictures read row by
//                       row through Access/GetRow/Release, as the viewer does
// BM_OnFrame            CSurveillance::OnFrame on a frame that is not stored:
//                       stamp, frame to picture, comparison, new reference
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

void BM_SumFresh(benchmark::State& state) {
    const Frames& f = FramesFor(state);
    const std::size_t bytes = f.a.size();
    const std::size_t pairs = std::max<std::size_t>(2, (32u << 20) / (2 * bytes));
    std::vector<std::vector<std::uint8_t>> copies;
    for (std::size_t i = 0; i < pairs; ++i) {
        copies.push_back(f.a);
        copies.push_back(f.b);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SumOfAbsoluteDifferences(copies[2 * next], copies[2 * next + 1]));
        next = (next + 1) % pairs;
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

BENCHMARK_MAIN();
