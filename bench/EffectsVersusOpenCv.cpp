// The picture effects beside their OpenCV counterparts, in one process and
// on the same pixels. The two sides take turns call by call (the order
// swapped every pair, so neither always runs on the caches the other left),
// each pair gives one ratio, and a case's figure is the median of those
// ratios beside each side's median time. No call is left out as a warm-up:
// a cost the program pays on its first calls shows in the spread, and the
// median holds the state the program settles in.
//
//   bench_effects_opencv [--threads N] [--calls N] [--filter TEXT]
//
// Both sides get the same threads (the effects' band policy and OpenCV's
// pool), change the picture in place where OpenCV can, and do their set-up
// (restoring the picture, making a noise array) outside the timed call.
// Cold cases evict the caches before every timed call; 4000x3000 pictures
// (36 MB) do not fit in them anyway.
#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "SyntheticPicture.h"
#include "imaging/Pixels.h"
#include "imaging/effects/EffectThreads.h"
#include "imaging/effects/Effects.h"

#ifndef KIVO_BUILD_TYPE
#define KIVO_BUILD_TYPE "unknown"
#endif

namespace {

using imaging::Pixels;
namespace fx = imaging::effects;
using Clock = std::chrono::steady_clock;

// One side of a case: `prepare` runs untimed before every timed `run`.
struct Side {
    std::function<void()> prepare;
    std::function<void()> run;
};

struct Case {
    std::string name;
    std::string how;  // what each side does, for the table
    Side ours;
    Side theirs;
};

cv::Mat View(Pixels& p) {
    return {p.height, p.width, p.bitsPerPixel == 8 ? CV_8UC1 : CV_8UC3, p.data.data(), static_cast<std::size_t>(p.stride)};
}

// The state both sides of an in-place case keep between calls: a work
// picture each, restored from the source before every call (the first
// restoring makes it).
struct InPlaceState {
    explicit InPlaceState(const Pixels& from) : source(from) {}
    const Pixels& source;
    Pixels ours;
    Pixels theirs;
};

Case InPlace(const std::string& name, const std::string& how, const Pixels& source,
             std::function<bool(Pixels&)> effect, std::function<void(cv::Mat&)> opencv) {
    auto state = std::make_shared<InPlaceState>(source);
    return {name, how,
            {[state] { state->ours = state->source; },  // same size: the memory is reused, bytes move
             [state, effect] {
                 if (!effect(state->ours)) std::abort();
             }},
            {[state] { state->theirs = state->source; },
             [state, opencv] {
                 cv::Mat m = View(state->theirs);
                 opencv(m);
             }}};
}

// OpenCV's matrix for Rotate's turn: source point of each new pixel's
// centre, clockwise for positive angles, the new picture centred on the old.
cv::Mat TurnMatrix(const Pixels& in, int hundredths, int width, int height) {
    cv::Mat turn = cv::getRotationMatrix2D(cv::Point2f(static_cast<float>(in.width) / 2, static_cast<float>(in.height) / 2),
                                           -hundredths / 100.0, 1.0);
    turn.at<double>(0, 2) += width / 2.0 - in.width / 2.0;
    turn.at<double>(1, 2) += height / 2.0 - in.height / 2.0;
    return turn;
}

int BoundingSide(double v) { return static_cast<int>(std::ceil(v - 1e-6)); }

// The program's free turn: every call turns a fresh copy of the original
// (the dialog copies its source for each preview) and the caller keeps the
// result until the next one replaces it. resize: the bounding box, a new
// size; otherwise the picture keeps its size, as the dialog starts. step:
// hundredths added each call, as the slider moves.
struct TurnState {
    explicit TurnState(const Pixels& from) : source(from) {}
    const Pixels& source;
    Pixels work;
    Pixels shown;
    int call = 0;
    cv::Mat dst;
    cv::Mat shownMat;
    int theirCall = 0;
};

// keepTheirOutput: OpenCV writes into the array of its call before, which
// it reallocates only when the size changes (as a dialog written with OpenCV
// would keep it); otherwise each call's result is kept like ours and the
// next call gets a new array.
Case Turn(const std::string& name, const std::string& how, const Pixels& source, int hundredths, int step, bool resize,
          bool keepTheirOutput) {
    auto state = std::make_shared<TurnState>(source);
    const auto sizeAt = [&source, resize](int angle) {
        if (!resize) return cv::Size(source.width, source.height);
        const double radians = angle / 100.0 * std::numbers::pi / 180.0;
        return cv::Size(
            BoundingSide(source.width * std::abs(std::cos(radians)) + source.height * std::abs(std::sin(radians))),
            BoundingSide(source.width * std::abs(std::sin(radians)) + source.height * std::abs(std::cos(radians))));
    };
    return {name, how,
            {[state] {
                 state->shown = std::move(state->work);
                 state->work = Pixels(state->source);  // a new copy, new memory
             },
             [state, hundredths, step, resize] {
                 if (!fx::Rotate(state->work, hundredths + step * (state->call++ % 8), resize, 0)) std::abort();
             }},
            {[state, keepTheirOutput] {
                 if (!keepTheirOutput) state->shownMat = std::move(state->dst);  // the next call allocates
             },
             [state, hundredths, step, sizeAt] {
                 Pixels& in = const_cast<Pixels&>(state->source);
                 const int angle = hundredths + step * (state->theirCall++ % 8);
                 const cv::Size size = sizeAt(angle);
                 const cv::Mat turn = TurnMatrix(in, angle, size.width, size.height);
                 cv::warpAffine(View(in), state->dst, turn, size, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar());
             }}};
}

Case QuarterTurn(const Pixels& source) {
    auto state = std::make_shared<TurnState>(source);
    return {"Rotate/9000", "new copy turned, result kept | rotate into a kept array",
            {[state] {
                 state->shown = std::move(state->work);
                 state->work = Pixels(state->source);
             },
             [state] {
                 if (!fx::Rotate(state->work, 9000, true, 0)) std::abort();
             }},
            {[] {},
             [state] {
                 cv::rotate(View(const_cast<Pixels&>(state->source)), state->dst, cv::ROTATE_90_CLOCKWISE);
             }}};
}

struct NoiseState {
    explicit NoiseState(const Pixels& from) : source(from) {}
    const Pixels& source;
    Pixels ours;
    Pixels theirs;
    cv::Mat noise;
};

// AddNoise(500) adds up to 128 either way. Made untimed, OpenCV's noise
// array leaves it one saturating add; made in the timed call, it draws the
// numbers as the effect does.
Case Noise(const Pixels& source, bool drawTimed) {
    auto state = std::make_shared<NoiseState>(source);
    state->noise.create(source.height, source.width, CV_16SC3);
    cv::randu(state->noise, -128, 129);
    return {drawTimed ? "AddNoise/500 drawn" : "AddNoise/500 ready",
            drawTimed ? "in place | randu + add in place" : "in place | add of a noise array made untimed, in place",
            {[state] { state->ours = state->source; },
             [state] {
                 if (!fx::AddNoise(state->ours, 500, 0, 7)) std::abort();
             }},
            {[state] { state->theirs = state->source; },
             [state, drawTimed] {
                 if (drawTimed) cv::randu(state->noise, -128, 129);
                 cv::Mat m = View(state->theirs);
                 cv::add(m, state->noise, m, cv::noArray(), CV_8U);
             }}};
}

const cv::Mat& SharpenKernel() {
    static const cv::Mat kernel = (cv::Mat_<float>(3, 3) << -1, -1, -1, -1, 17, -1, -1, -1, -1) / 9.0f;  // at 500
    return kernel;
}

const cv::Mat& EmbossKernel() {
    static const cv::Mat kernel = (cv::Mat_<float>(3, 3) << 0, 0, -1, 0, 1, 0, 0, 0, 0) * 0.5f;  // direction 1, 500
    return kernel;
}

// OpenCV's functions in place must give what they give into a second array,
// or the in-place cases would time a wrong result: checked once, the run
// stops otherwise.
bool InPlaceMatchesOutOfPlace(const cv::Mat& picture) {
    const std::pair<const char*, std::function<void(const cv::Mat&, cv::Mat&)>> operations[] = {
        {"flip 0", [](const cv::Mat& in, cv::Mat& out) { cv::flip(in, out, 0); }},
        {"flip 1", [](const cv::Mat& in, cv::Mat& out) { cv::flip(in, out, 1); }},
        {"filter2D", [](const cv::Mat& in, cv::Mat& out) { cv::filter2D(in, out, -1, SharpenKernel()); }},
        {"filter2D delta",
         [](const cv::Mat& in, cv::Mat& out) { cv::filter2D(in, out, -1, EmbossKernel(), cv::Point(-1, -1), 128); }},
        {"blur", [](const cv::Mat& in, cv::Mat& out) { cv::blur(in, out, cv::Size(5, 5)); }},
        {"BGR2HSV", [](const cv::Mat& in, cv::Mat& out) { cv::cvtColor(in, out, cv::COLOR_BGR2HSV); }},
        {"HSV2BGR", [](const cv::Mat& in, cv::Mat& out) { cv::cvtColor(in, out, cv::COLOR_HSV2BGR); }},
    };
    for (const auto& [name, operation] : operations) {
        cv::Mat apart;
        operation(picture, apart);
        cv::Mat inPlace = picture.clone();
        operation(inPlace, inPlace);
        if (cv::norm(apart, inPlace, cv::NORM_INF) != 0) {
            std::fprintf(stderr, "OpenCV's %s in place differs from its result into a second array\n", name);
            return false;
        }
    }
    cv::Mat added = picture.clone();
    cv::add(added, cv::Scalar(77, 77, 77), added);
    cv::Mat expected;
    picture.convertTo(expected, CV_16UC3);
    cv::add(expected, cv::Scalar(77, 77, 77), expected);
    expected.convertTo(expected, CV_8UC3);  // saturating
    if (cv::norm(added, expected, cv::NORM_INF) != 0) {
        std::fprintf(stderr, "OpenCV's scalar add does not add 77 to every channel\n");
        return false;
    }
    return true;
}

std::vector<Case> Cases(const Pixels& source) {
    const cv::Mat sharpen = SharpenKernel();
    const cv::Mat emboss = EmbossKernel();
    cv::Mat contrast(1, 256, CV_8U);
    cv::Mat hue(1, 256, CV_8UC3);
    for (int i = 0; i < 256; ++i) {
        contrast.at<std::uint8_t>(i) = cv::saturate_cast<std::uint8_t>(128 + (i - 128) * 1000.0 / 700);
        hue.at<cv::Vec3b>(i) = cv::Vec3b(static_cast<std::uint8_t>((i + 45) % 180), static_cast<std::uint8_t>(i),
                                         static_cast<std::uint8_t>(i));
    }
    auto grey = std::make_shared<cv::Mat>();
    const std::string both = "in place | in place";
    std::vector<Case> cases{
        InPlace("Invert", both, source, fx::Invert, [](cv::Mat& m) { cv::bitwise_not(m, m); }),
        InPlace("Flip", both, source, fx::Flip, [](cv::Mat& m) { cv::flip(m, m, 0); }),
        InPlace("Reverse", both, source, fx::Reverse, [](cv::Mat& m) { cv::flip(m, m, 1); }),
        InPlace("GrayScale8", "in place | into a kept grey array", source, fx::GrayScale8,
                [grey](cv::Mat& m) { cv::cvtColor(m, *grey, cv::COLOR_BGR2GRAY); }),
        InPlace("Sharpen/500", both, source, [](Pixels& p) { return fx::Sharpen(p, 500); },
                [sharpen](cv::Mat& m) { cv::filter2D(m, m, -1, sharpen); }),
        InPlace("ChangeIntensity/300", both, source, [](Pixels& p) { return fx::ChangeIntensity(p, 300); },
                [](cv::Mat& m) { cv::add(m, cv::Scalar(77, 77, 77), m); }),
        InPlace("ChangeContrast/300", both, source, [](Pixels& p) { return fx::ChangeContrast(p, 300); },
                [contrast](cv::Mat& m) { cv::LUT(m, contrast, m); }),
        // cvtColor in place copies the picture into new memory first (ten
        // times the conversion here), so the round trip goes through a kept
        // HSV array and back into the picture.
        InPlace("ChangeHue/90", "in place | through a kept HSV array back in place", source,
                [](Pixels& p) { return fx::ChangeHue(p, 90); },
                [hue, hsv = std::make_shared<cv::Mat>()](cv::Mat& m) {
                    cv::cvtColor(m, *hsv, cv::COLOR_BGR2HSV);
                    cv::LUT(*hsv, hue, *hsv);
                    cv::cvtColor(*hsv, m, cv::COLOR_HSV2BGR);
                }),
        InPlace("Mosaic/16", "in place | area resize down into a kept array, nearest up in place", source,
                [](Pixels& p) { return fx::Mosaic(p, 16); },
                [small = std::make_shared<cv::Mat>()](cv::Mat& m) {
                    cv::resize(m, *small, cv::Size(std::max(1, m.cols / 16), std::max(1, m.rows / 16)), 0, 0,
                               cv::INTER_AREA);
                    cv::resize(*small, m, m.size(), 0, 0, cv::INTER_NEAREST);
                }),
        InPlace("AverageFilter/5", both, source, [](Pixels& p) { return fx::AverageFilter(p, 5); },
                [](cv::Mat& m) { cv::blur(m, m, cv::Size(5, 5)); }),
        Noise(source, false),
        Noise(source, true),
        InPlace("Emboss/500", both, source, [](Pixels& p) { return fx::Emboss(p, 1, 500); },
                [emboss](cv::Mat& m) { cv::filter2D(m, m, -1, emboss, cv::Point(-1, -1), 128); }),
        Turn("Rotate/4500 new", "new copy turned, grown, result kept | warpAffine into a new array, result kept",
             source, 4500, 0, true, false),
        Turn("Rotate/4500 slider, grown", "new copy turned a slider step on, grown | into the array before when the size is the same",
             source, 4500, 10, true, true),
        Turn("Rotate/4500 slider", "new copy turned a slider step on, same size | into a kept array", source, 4500, 10,
             false, true),
        QuarterTurn(source),
    };
    return cases;
}

// Writes and reads a block larger than the processor's caches, so that the
// next call finds none of its picture there.
class CacheEvictor {
public:
    void Evict() {
        if (block_.empty()) block_.assign(std::size_t{128} << 20, 1);
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < block_.size(); i += 64) {
            block_[i] = static_cast<std::uint8_t>(block_[i] + 1);
            sum += block_[i];
        }
        sink_ = sum;
    }

private:
    std::vector<std::uint8_t> block_;
    volatile std::uint64_t sink_ = 0;
};

// The processor time of every thread of the process, page faults included:
// on a loaded machine wall-clock time says as much about the other programs.
double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Timing {
    double wallMs;
    double cpuMs;
};

Timing Timed(Side& side, bool cold, CacheEvictor& evictor) {
    side.prepare();
    if (cold) evictor.Evict();
    const double cpuStart = ProcessCpuMs();
    const Clock::time_point start = Clock::now();
    side.run();
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return {wall, ProcessCpuMs() - cpuStart};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Pixels MakePicture(int width, int height) {
    Pixels p = Pixels::Make(width, height, 24);
    PaintSyntheticPicture(p.data.data(), width, height, static_cast<std::size_t>(p.stride));
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    int threads = 2;
    int calls = 0;
    std::string filter;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--threads") threads = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--calls") calls = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--filter") filter = argv[i + 1];
    }
    fx::ThreadPolicy policy = fx::CurrentThreadPolicy();
    policy.threads = threads;
    fx::SetThreadPolicy(policy);
    cv::setNumThreads(threads);

    std::printf("Build %s; %d thread(s) each side (effects split pictures of %lld pixels or more; OpenCV %s with %d "
                "thread(s)); median of per-call ratios, calls alternating; ratio = OpenCV / Kivo, above 1: Kivo is "
                "faster; CPU ratio: the same of the processor time of all threads.\n\n",
                KIVO_BUILD_TYPE, threads, static_cast<long long>(policy.minPixels), CV_VERSION, cv::getNumThreads());
    std::printf("| Effect | Picture | Kivo | OpenCV | Calls | Kivo ms | OpenCV ms | Ratio | Quartiles | CPU ratio |\n");
    std::printf("|---|---|---|---|---:|---:|---:|---:|---|---:|\n");

    struct Setting {
        int width;
        int height;
        bool cold;
        const char* label;
        int calls;
    };
    const Setting settings[] = {{640, 480, false, "640x480 hot", 41},
                                {640, 480, true, "640x480 cold", 21},
                                {4000, 3000, true, "4000x3000 cold", 11}};
    {
        Pixels check = MakePicture(640, 480);
        if (!InPlaceMatchesOutOfPlace(View(check))) return 1;
    }
    CacheEvictor evictor;
    for (const Setting& setting : settings) {
        const Pixels source = MakePicture(setting.width, setting.height);
        for (Case& c : Cases(source)) {
            if (!filter.empty() && c.name.find(filter) == std::string::npos) continue;
            const int n = calls > 0 ? calls : setting.calls;
            std::vector<double> ours, theirs, ratios, cpuRatios;
            for (int i = 0; i < n; ++i) {
                Timing mine{};
                Timing other{};
                if (i % 2 == 0) {
                    mine = Timed(c.ours, setting.cold, evictor);
                    other = Timed(c.theirs, setting.cold, evictor);
                } else {
                    other = Timed(c.theirs, setting.cold, evictor);
                    mine = Timed(c.ours, setting.cold, evictor);
                }
                ours.push_back(mine.wallMs);
                theirs.push_back(other.wallMs);
                ratios.push_back(other.wallMs / mine.wallMs);
                cpuRatios.push_back(other.cpuMs / std::max(mine.cpuMs, 1e-3));
            }
            std::vector<double> sorted = ratios;
            std::sort(sorted.begin(), sorted.end());
            const std::size_t q = sorted.size() / 4;
            const std::size_t bar = c.how.find(" | ");
            std::printf("| %s | %s | %s | %s | %d | %.2f | %.2f | %.2fx | %.2f-%.2f | %.2fx |\n", c.name.c_str(),
                        setting.label, c.how.substr(0, bar).c_str(), c.how.substr(bar + 3).c_str(), n, Median(ours),
                        Median(theirs), Median(ratios), sorted[q], sorted[sorted.size() - 1 - q], Median(cpuRatios));
            std::fflush(stdout);
            c = Case{};  // its pictures go before the next case runs
        }
    }
    return 0;
}
