// The picture effects alone on synthetic 24-bit pictures of 640x480 and
// 4000x3000, each call on the same picture restored in the memory of the
// picture before (the state a program settles in when it applies effects
// to one picture again and again). Wall-clock time, as the large picture is
// split across threads inside the effects. The program's own patterns
// beside OpenCV are in EffectsVersusOpenCv.cpp.
#include <benchmark/benchmark.h>

#include "SyntheticPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "imaging/Pixels.h"
#include "imaging/effects/Effects.h"

namespace {

using imaging::Pixels;
namespace fx = imaging::effects;

// Something like a photograph: smooth colour gradients, waves of detail and
// a little grain, so branches on pixel values are not all predictable.
Pixels MakePicture(int width, int height) {
    Pixels p = Pixels::Make(width, height, 24);
    PaintSyntheticPicture(p.data.data(), width, height, static_cast<std::size_t>(p.stride));
    return p;
}

const Pixels& Source(int which) {
    static const Pixels small = MakePicture(640, 480);
    static const Pixels large = MakePicture(4000, 3000);
    return which == 0 ? small : large;
}

void RunEffect(benchmark::State& state, const std::function<bool(Pixels&)>& effect) {
    const Pixels& source = Source(static_cast<int>(state.range(0)));
    Pixels work = source;
    for (auto _ : state) {
        state.PauseTiming();
        work = source;  // same size: the buffer is reused, only bytes move
        state.ResumeTiming();
        if (!effect(work)) state.SkipWithError("effect failed");
        benchmark::DoNotOptimize(work.data.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(source.width) + "x" + std::to_string(source.height));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(source.data.size()));
}

struct Case {
    const char* name;
    std::function<bool(Pixels&)> effect;
};

// Middle-of-the-slider parameters, as the effect dialogs pass them.
const Case kCases[] = {
    {"Invert", [](Pixels& p) { return fx::Invert(p); }},
    {"Flip", [](Pixels& p) { return fx::Flip(p); }},
    {"Reverse", [](Pixels& p) { return fx::Reverse(p); }},
    {"GrayScale8", [](Pixels& p) { return fx::GrayScale8(p); }},
    {"Sharpen/500", [](Pixels& p) { return fx::Sharpen(p, 500); }},
    {"ChangeIntensity/300", [](Pixels& p) { return fx::ChangeIntensity(p, 300); }},
    {"ChangeContrast/300", [](Pixels& p) { return fx::ChangeContrast(p, 300); }},
    {"ChangeHue/90", [](Pixels& p) { return fx::ChangeHue(p, 90); }},
    {"Mosaic/16", [](Pixels& p) { return fx::Mosaic(p, 16); }},
    {"AverageFilter/5", [](Pixels& p) { return fx::AverageFilter(p, 5); }},
    {"AddNoise/500", [](Pixels& p) { return fx::AddNoise(p, 500, 0, 7); }},
    {"Emboss/500", [](Pixels& p) { return fx::Emboss(p, 1, 500); }},
    {"Rotate/4500", [](Pixels& p) { return fx::Rotate(p, 4500, true, 0); }},
    {"Rotate/9000", [](Pixels& p) { return fx::Rotate(p, 9000, true, 0); }},
};

const bool kRegistered = [] {
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& state) { RunEffect(state, c.effect); })
            ->Arg(0)
            ->Arg(1)
            ->ArgName("large")
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
