// BitmapToRegion on skin-like bitmaps, against the naive way of building the
// same region: test each pixel, then unite one rectangle per opaque run.
#include <benchmark/benchmark.h>

#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "platform/core/Bitmap.h"
#include "platform/core/Region.h"
#include "platform/core/WinTypes.h"
#include "toolkit/BitmapToRegion.h"

namespace {

using platform::Bitmap;
using platform::COLORREF;
using platform::RGB;

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kTolerance = 0x101010;
constexpr std::uint32_t kMagentaWord = 0xFFFF00FFu;

bool InsideEllipse(int x, int y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx;
    const double dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// A window skin: a rounded rectangle whose edge wobbles by a few pixels (as a
// hand-drawn or anti-aliased outline does), notches cut into its top and sides,
// a large round hole, a grille of small holes, and a picture inside that stays
// clear of the key colour except for near-magenta fringe pixels.
std::unique_ptr<Bitmap> MakeSkin(int width, int height) {
    auto bitmap = std::make_unique<Bitmap>(width, height);
    const double scale = std::min(width, height) / 300.0;
    const int radius = static_cast<int>(40 * scale);
    const int notchWidth = static_cast<int>(30 * scale);
    const int notchDepth = static_cast<int>(12 * scale);
    const double wobble = 3 * scale;

    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = bitmap->Row(y);
        const int sideInset =
            static_cast<int>(wobble * (2 + std::sin(y * 0.07) + std::sin(y * 0.31 + 1.0)));
        for (int x = 0; x < width; ++x) {
            const int topInset = static_cast<int>(wobble * (2 + std::sin(x * 0.05) + std::sin(x * 0.23 + 2.0)));
            const int left = sideInset;
            const int right = width - sideInset;
            const int top = topInset;
            const int bottom = height - topInset;
            bool keyed = x < left || x >= right || y < top || y >= bottom;
            // Rounded corners.
            const int cx = x < left + radius ? left + radius : (x >= right - radius ? right - radius : x);
            const int cy = y < top + radius ? top + radius : (y >= bottom - radius ? bottom - radius : y);
            if (!keyed && (cx != x || cy != y)) keyed = !InsideEllipse(x, y, cx, cy, radius, radius);
            // Notches: three on the top edge, two on each side.
            for (int n = 1; n <= 3 && !keyed; ++n) {
                const int nx = width * n / 4;
                keyed = y < top + notchDepth && x >= nx - notchWidth / 2 && x < nx + notchWidth / 2;
            }
            for (int n = 1; n <= 2 && !keyed; ++n) {
                const int ny = height * n / 3;
                keyed = y >= ny - notchWidth / 2 && y < ny + notchWidth / 2 &&
                        (x < left + notchDepth || x >= right - notchDepth);
            }
            // A round viewing hole and a speaker grille of small holes.
            if (!keyed) keyed = InsideEllipse(x, y, width * 0.3, height * 0.45, width * 0.12, height * 0.15);
            if (!keyed && x > width * 0.65 && x < width * 0.9 && y > height * 0.6 && y < height * 0.85) {
                const int pitch = static_cast<int>(10 * scale);
                keyed = InsideEllipse(x % pitch, y % pitch, pitch / 2.0, pitch / 2.0, pitch / 4.0, pitch / 4.0);
            }
            if (keyed) {
                row[x] = kMagentaWord;
            } else if (x == left || x == right - 1) {
                row[x] = 0xFFFE00FFu;  // near-magenta fringe: just outside the key range, kept
            } else {
                // A gradient with texture; red stays below 240, so never in the key range.
                const auto r = static_cast<std::uint32_t>(60 + (x * 150) / width);
                const auto g = static_cast<std::uint32_t>(40 + (y * 180) / height);
                const auto b = static_cast<std::uint32_t>((x ^ y) & 0xFF);
                row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
            }
        }
    }
    return bitmap;
}

bool IsKeyed(COLORREF c) {
    return platform::GetRValue(c) == 255 && platform::GetGValue(c) <= 16 && platform::GetBValue(c) == 255;
}

// The naive way: test each pixel through GetPixel and unite one rectangle per
// opaque run into the region as it grows.
QRegion NaiveRegion(const Bitmap& bitmap) {
    QRegion region;
    for (int y = 0; y < bitmap.Height(); ++y) {
        int x = 0;
        while (x < bitmap.Width()) {
            const int start = x;
            while (x < bitmap.Width() && !IsKeyed(bitmap.GetPixel(x, y))) ++x;
            if (x > start) region = region.united(QRect(start, y, x - start, 1));
            ++x;
        }
    }
    return region;
}

struct Size {
    int width;
    int height;
};
constexpr Size kSizes[] = {{4000, 3000}, {420, 300}};

const Bitmap& Skin(std::size_t index) {
    static std::unique_ptr<Bitmap> skins[std::size(kSizes)];
    if (!skins[index]) skins[index] = MakeSkin(kSizes[index].width, kSizes[index].height);
    return *skins[index];
}

void BM_BitmapToRegion(benchmark::State& state) {
    const Bitmap& skin = Skin(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto region = BitmapToRegion(&skin, kKey, kTolerance);
        benchmark::DoNotOptimize(region);
    }
    state.SetLabel(std::to_string(skin.Width()) + "x" + std::to_string(skin.Height()));
}

void BM_NaiveRegion(benchmark::State& state) {
    const Bitmap& skin = Skin(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        QRegion region = NaiveRegion(skin);
        benchmark::DoNotOptimize(region);
    }
    state.SetLabel(std::to_string(skin.Width()) + "x" + std::to_string(skin.Height()));
}

BENCHMARK(BM_BitmapToRegion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NaiveRegion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Timing a wrong answer is worthless: both ways must give the same pixels.
bool SameRegions() {
    for (std::size_t i = 0; i < std::size(kSizes); ++i) {
        const Bitmap& skin = Skin(i);
        const auto fast = BitmapToRegion(&skin, kKey, kTolerance);
        const platform::Region naive(NaiveRegion(skin));
        if (!fast || !(*fast == naive)) {
            std::fprintf(stderr, "BitmapToRegion differs from the naive region on %dx%d\n", skin.Width(),
                         skin.Height());
            return false;
        }
        std::fprintf(stderr, "%dx%d: %zu rectangles, same pixels as the naive region\n", skin.Width(),
                     skin.Height(), fast->RectCount());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!SameRegions()) std::abort();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
