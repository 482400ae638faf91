// Rotate: turns the picture about its centre, clockwise for positive angles.
// Quarter turns move pixels exactly; other angles sample the source
// bilinearly at the centre of each new pixel. Points that fall outside the
// source get the fill colour.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "imaging/effects/EffectThreads.h"
#include "imaging/effects/Effects.h"
#include "imaging/effects/PixelRows.h"
#include "imaging/effects/RowKernels.h"
#include "imaging/effects/SpareMemory.h"
#include "imaging/effects/TurnKernels.h"

namespace imaging::effects {

namespace {

// The fill colour as the bytes of one pixel of the picture's depth.
using FillBytes = std::array<std::uint8_t, 3>;

FillBytes FillFor(const Pixels& p, std::uint32_t colorref) {
    const auto red = static_cast<std::uint8_t>(colorref & 0xFF);
    const auto green = static_cast<std::uint8_t>((colorref >> 8) & 0xFF);
    const auto blue = static_cast<std::uint8_t>((colorref >> 16) & 0xFF);
    if (p.bitsPerPixel == 8) {
        const std::uint8_t grey = detail::Luma(blue, green, red);
        return {grey, grey, grey};
    }
    return {blue, green, red};
}

int FloorHalf(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

// Pixels [from, to) of a row in the fill colour: one pixel, then copies of
// what is written so far, twice as long each time, unless a byte repeated
// will do.
template <int kBytes>
void FillSpan(std::uint8_t* row, int from, int to, const FillBytes& fill) {
    if (from >= to) return;
    std::uint8_t* start = row + kBytes * from;
    const auto bytes = static_cast<std::size_t>(kBytes) * static_cast<std::size_t>(to - from);
    if (kBytes == 1 || (fill[0] == fill[1] && fill[1] == fill[2])) {
        std::memset(start, fill[0], bytes);
        return;
    }
    std::memcpy(start, fill.data(), kBytes);
    for (std::size_t done = kBytes; done < bytes; done *= 2) {
        std::memcpy(start + done, start, std::min(done, bytes - done));
    }
}

// A quarter turn (1 clockwise, 3 anticlockwise) into `out`, the turned
// picture placed with its top-left corner at (left, top) of `out`. Every byte
// of `out` but the row padding is written.
template <int kBytes>
void TurnQuarter(const Pixels& in, Pixels& out, int quarters, int left, int top, const FillBytes& fill) {
    // Tiles keep the column-wise reads of the source in cache.
    constexpr int kBlock = 64;
    const int xBegin = std::clamp(left, 0, out.width);
    const int xEnd = std::clamp(left + in.height, 0, out.width);
    const int yBegin = std::clamp(top, 0, out.height);
    const int yEnd = std::clamp(top + in.width, 0, out.height);
    // Moving one pixel right in `out` moves one source row up (clockwise)
    // or down.
    const auto stride = static_cast<std::ptrdiff_t>(in.stride);
    const std::ptrdiff_t step = quarters == 1 ? -stride : stride;
    const std::uint8_t* source = in.data.data();
    const auto sourceBytes = static_cast<std::ptrdiff_t>(in.data.size());
    // The source offset of the new pixel (x, y).
    const auto sourceAt = [&](int x, int y) {
        const int ty = y - top;
        const int tx = x - left;
        const int sx = quarters == 1 ? ty : in.width - 1 - ty;
        const int sy = quarters == 1 ? in.height - 1 - tx : tx;
        return sy * stride + kBytes * sx;
    };
    // The new pixels [from, to) of row y, one at a time.
    const auto copyRun = [&](int y, int from, int to) {
        std::ptrdiff_t at = sourceAt(from, y);
        std::uint8_t* px = out.Row(y) + kBytes * from;
        int x = from;
        if constexpr (kBytes == 3) {
            // Four bytes a pixel where the fourth may be read and written:
            // the next pixel overwrites it, and the source byte after the
            // pixel exists.
            for (; x + 1 < to; ++x, px += kBytes, at += step) {
                if (at + 4 > sourceBytes) break;
                std::memcpy(px, source + at, 4);
            }
        }
        for (; x < to; ++x, px += kBytes, at += step) {
            for (int c = 0; c < kBytes; ++c) px[c] = source[at + c];
        }
    };
    ForEachBand(out.height, detail::PixelCount(out), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            if (y < yBegin || y >= yEnd) {
                FillSpan<kBytes>(out.Row(y), 0, out.width, fill);
            } else {
                FillSpan<kBytes>(out.Row(y), 0, xBegin, fill);
                FillSpan<kBytes>(out.Row(y), xEnd, out.width, fill);
            }
        }
        const int coveredEnd = std::min(end, yEnd);
        for (int blockY = std::max(first, yBegin); blockY < coveredEnd; blockY += kBlock) {
            const int blockEndY = std::min(coveredEnd, blockY + kBlock);
            for (int blockX = xBegin; blockX < xEnd; blockX += kBlock) {
                const int blockEndX = std::min(xEnd, blockX + kBlock);
                int y = blockY;
                if constexpr (kBytes == 3) {
                    for (; y + 4 <= blockEndY; y += 4) {
                        const int x = blockX + detail::TurnFourRows3(in, sourceAt(blockX, y), step,
                                                                     out.Row(y) + kBytes * blockX, out.stride,
                                                                     blockEndX - blockX);
                        for (int j = 0; j < 4; ++j) copyRun(y + j, x, blockEndX);
                    }
                }
                for (; y < blockEndY; ++y) copyRun(y, blockX, blockEndX);
            }
        }
    });
}

// Puts the replaced picture's memory aside for the next turn.
void ReplaceKeepingMemory(Pixels& p, Pixels&& turned) {
    std::swap(p, turned);
    detail::KeepSpareBlock(std::move(turned.data));
}

// A half turn in place: each row and its mirror row are reversed and swapped
// while both are in cache, one pass over the picture.
bool HalfTurn(Pixels& p) {
    const int height = p.height;
    const int width = p.width;
    const int bytes = p.BytesPerPixel();
    const int rowBytes = detail::RowBytes(p);
    ForEachBand((height + 1) / 2, detail::PixelCount(p), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            std::uint8_t* upper = p.Row(y);
            std::uint8_t* lower = p.Row(height - 1 - y);
            detail::ReverseRow(upper, width, bytes);
            if (lower == upper) continue;  // the middle row of an odd height
            detail::ReverseRow(lower, width, bytes);
            std::swap_ranges(upper, upper + rowBytes, lower);
        }
    });
    return true;
}

bool TurnQuarters(Pixels& p, int quarters, bool resize, const FillBytes& fill) {
    if (quarters == 2) return HalfTurn(p);
    const int width = resize ? p.height : p.width;
    const int height = resize ? p.width : p.height;
    Pixels out = detail::MakeUnsetPicture(width, height, p.bitsPerPixel);
    if (out.IsEmpty()) return false;
    const int left = FloorHalf(width - p.height);
    const int top = FloorHalf(height - p.width);
    if (p.bitsPerPixel == 8) TurnQuarter<1>(p, out, quarters, left, top, fill);
    else TurnQuarter<3>(p, out, quarters, left, top, fill);
    ReplaceKeepingMemory(p, std::move(out));
    return true;
}

constexpr int kFractionBits = detail::kTurnFractionBits;
constexpr double kOne = 4294967296.0;

struct Sampler {
    std::int64_t x;   // source position of the row's first pixel centre
    std::int64_t y;
    std::int64_t dx;  // change per pixel to the right
    std::int64_t dy;
    std::ptrdiff_t ahead = 0;  // bytes from a pixel's source to that of the pixel a few rows below
};

// The steps i (as reals) at which position + i * step lies in [low, high):
// a guess at the stretch of a row span one coordinate allows.
struct Range {
    double first;
    double end;
};

Range Guess(std::int64_t position, std::int64_t step, double low, double high) {
    const auto p = static_cast<double>(position);
    if (step == 0) return p >= low && p < high ? Range{-1e18, 1e18} : Range{0.0, 0.0};
    const auto d = static_cast<double>(step);
    const double a = (low - p) / d;
    const double b = (high - p) / d;
    return step > 0 ? Range{a, b} : Range{b, a};
}

// The steps [begin, end) within [from, to) for which `test` holds. The steps
// of a row for which it holds form one run (points of a line inside a
// rectangle), so the run is found from the two coordinates' guesses by a few
// exact tests at its ends; when the guess misses the run altogether (a run
// of a pixel or two at a corner) every step is tested.
template <class Test>
std::pair<int, int> FindSpan(const Test& test, int from, int to, Range x, Range y) {
    const double first = std::max({x.first, y.first, static_cast<double>(from)});
    const double last = std::min({x.end, y.end, static_cast<double>(to)});
    if (first < last) {
        const int mid = std::clamp(static_cast<int>((first + last) / 2), from, to - 1);
        if (test(mid)) {
            int begin = std::clamp(static_cast<int>(std::ceil(first)), from, mid);
            if (test(begin)) {
                while (begin > from && test(begin - 1)) --begin;
            } else {
                while (!test(begin)) ++begin;  // stops at mid at the latest
            }
            int end = std::clamp(static_cast<int>(std::ceil(last)), mid + 1, to);
            if (test(end - 1)) {
                while (end < to && test(end)) ++end;
            } else {
                while (!test(end - 1)) --end;  // stops at mid + 1 at the latest
            }
            return {begin, end};
        }
    }
    int begin = from;
    while (begin < to && !test(begin)) ++begin;
    int end = to;
    while (end > begin && !test(end - 1)) --end;
    return {begin, end};
}

// The spans of one row of the turned picture. The points of a row lie on a
// line, so those inside the source form one span [begin, end), and those far
// enough inside to need no clamping another within it, [innerBegin,
// innerEnd): the spans are found first and each is done without per-pixel
// tests.
struct RowSpans {
    Sampler s;
    int begin = 0;
    int innerBegin = 0;
    int innerEnd = 0;
    int end = 0;
};

RowSpans FindRowSpans(const Pixels& in, int count, const Sampler& s) {
    const std::int64_t half = std::int64_t{1} << (kFractionBits - 1);
    const auto limitX = static_cast<std::uint64_t>(in.width) << kFractionBits;
    const auto limitY = static_cast<std::uint64_t>(in.height) << kFractionBits;
    const auto innerX = static_cast<std::uint64_t>(in.width - 1) << kFractionBits;
    const auto innerY = static_cast<std::uint64_t>(in.height - 1) << kFractionBits;
    const auto xAt = [&s](int i) { return s.x + i * s.dx; };
    const auto yAt = [&s](int i) { return s.y + i * s.dy; };
    // Inside: -0.5 <= position < size - 0.5. Inner: 0 <= position < size - 1,
    // where the pixel and its right and lower neighbours all exist.
    const auto inside = [&](int i) {
        return static_cast<std::uint64_t>(xAt(i) + half) < limitX && static_cast<std::uint64_t>(yAt(i) + half) < limitY;
    };
    const auto inner = [&](int i) {
        return static_cast<std::uint64_t>(xAt(i)) < innerX && static_cast<std::uint64_t>(yAt(i)) < innerY;
    };
    const double halfPixel = static_cast<double>(half);
    RowSpans spans{s};
    std::tie(spans.begin, spans.end) =
        FindSpan(inside, 0, count, Guess(s.x, s.dx, -halfPixel, static_cast<double>(limitX) - halfPixel),
                 Guess(s.y, s.dy, -halfPixel, static_cast<double>(limitY) - halfPixel));
    std::tie(spans.innerBegin, spans.innerEnd) =
        FindSpan(inner, spans.begin, spans.end, Guess(s.x, s.dx, 0.0, static_cast<double>(innerX)),
                 Guess(s.y, s.dy, 0.0, static_cast<double>(innerY)));
    return spans;
}

// Samples the pixels [from, to) of a row that lie inside the source, in
// order from left to right (the vector path's four-byte stores reach into
// the next pixel, but never past `to`).
template <int kBytes>
void SampleSpans(const Pixels& in, std::uint8_t* __restrict out, const RowSpans& r, int from, int to) {
    const Sampler& s = r.s;
    const auto xAt = [&s](int i) { return s.x + i * s.dx; };
    const auto yAt = [&s](int i) { return s.y + i * s.dy; };
    const int first = std::max(from, r.begin);
    const int last = std::min(to, r.end);
    const int innerFirst = std::clamp(r.innerBegin, first, std::max(first, last));
    const int innerLast = std::clamp(r.innerEnd, innerFirst, std::max(innerFirst, last));
    for (int i = first; i < innerFirst; ++i) detail::SamplePixel<kBytes, true>(in, xAt(i), yAt(i), out + kBytes * i);
    if (kBytes != 3 || !detail::SampleInnerSpan3(in, out, innerFirst, innerLast, last, s.x, s.y, s.dx, s.dy, s.ahead)) {
        for (int i = innerFirst; i < innerLast; ++i) {
            detail::SamplePixel<kBytes, false>(in, xAt(i), yAt(i), out + kBytes * i);
        }
    }
    for (int i = innerLast; i < last; ++i) detail::SamplePixel<kBytes, true>(in, xAt(i), yAt(i), out + kBytes * i);
}

// Rows [first, end) of the turned picture, in tiles: the source points of a
// row run across the source at the angle of the turn, touching a new source
// row every pixel or two, so a whole row's worth of source lines does not
// stay in cache for the row below. A tile's source points lie in a small
// patch that does, and each source line is read for every row of the tile.
constexpr int kTileRows = 64;
constexpr int kTileColumns = 64;

template <int kBytes>
void SampleRows(const Pixels& in, Pixels& out, int first, int end, const std::function<Sampler(int)>& rowStart,
                const FillBytes& fill) {
    std::array<RowSpans, kTileRows> spans;
    for (int top = first; top < end; top += kTileRows) {
        const int rows = std::min(kTileRows, end - top);
        for (int r = 0; r < rows; ++r) {
            spans[static_cast<std::size_t>(r)] = FindRowSpans(in, out.width, rowStart(top + r));
            FillSpan<kBytes>(out.Row(top + r), 0, spans[static_cast<std::size_t>(r)].begin, fill);
        }
        for (int left = 0; left < out.width; left += kTileColumns) {
            const int right = std::min(out.width, left + kTileColumns);
            for (int r = 0; r < rows; ++r) {
                SampleSpans<kBytes>(in, out.Row(top + r), spans[static_cast<std::size_t>(r)], left, right);
            }
        }
        // After the sampling, whose last four-byte store may reach the
        // first fill pixel.
        for (int r = 0; r < rows; ++r) {
            FillSpan<kBytes>(out.Row(top + r), spans[static_cast<std::size_t>(r)].end, out.width, fill);
        }
    }
}

bool TurnFreely(Pixels& p, int hundredths, bool resize, const FillBytes& fill) {
    const double radians = hundredths / 100.0 * std::numbers::pi / 180.0;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    int width = p.width;
    int height = p.height;
    if (resize) {
        // The bounding box of the turned rectangle, less a hair so that
        // sizes that are whole numbers but for rounding do not grow a pixel.
        const double boxWidth = p.width * std::abs(cosine) + p.height * std::abs(sine);
        const double boxHeight = p.width * std::abs(sine) + p.height * std::abs(cosine);
        if (boxWidth > kMaxSide || boxHeight > kMaxSide) return false;
        width = static_cast<int>(std::ceil(boxWidth - 1e-6));
        height = static_cast<int>(std::ceil(boxHeight - 1e-6));
    }
    Pixels out = detail::MakeUnsetPicture(width, height, p.bitsPerPixel);
    if (out.IsEmpty()) return false;
    // A new pixel's centre (X, Y), taken from the new picture's centre, comes
    // from the source point (X cos + Y sin, -X sin + Y cos) from its centre.
    const auto fixed = [](double v) { return static_cast<std::int64_t>(std::llround(v * kOne)); };
    // Rows below the one sampled whose source is fetched ahead: far enough
    // for the memory to answer in time, near enough to stay in cache.
    constexpr int kRowsAhead = 8;
    const Sampler step{0, 0, fixed(cosine), fixed(-sine),
                       static_cast<std::ptrdiff_t>(std::llround(kRowsAhead * cosine)) * p.stride +
                           p.BytesPerPixel() * static_cast<std::ptrdiff_t>(std::llround(kRowsAhead * sine))};
    const std::function<Sampler(int)> rowStart = [&](int y) {
        const double cx = 0.5 - width / 2.0;
        const double cy = y + 0.5 - height / 2.0;
        Sampler s = step;
        s.x = fixed(cx * cosine + cy * sine + p.width / 2.0 - 0.5);
        s.y = fixed(-cx * sine + cy * cosine + p.height / 2.0 - 0.5);
        return s;
    };
    // The threads take rows a tile high from a shared counter rather than a
    // fixed half each: rows differ in how much of them is sampled, and on a
    // busy machine one thread may get a core later than the other. A sampled
    // pixel costs about four of a plain pass's (two source loads a row of
    // two, the weights), so a picture a quarter of the plain threshold's
    // size is already worth the second thread: 640x480 splits.
    constexpr std::int64_t kSamplingCost = 4;
    const std::vector<Band> bands = PlanBands(height, detail::PixelCount(out) * kSamplingCost);
    std::atomic<int> nextTile{0};
    RunBands(bands, [&](std::size_t) {
        for (int tile = nextTile++; tile * kTileRows < height; tile = nextTile++) {
            const int first = tile * kTileRows;
            const int end = std::min(height, first + kTileRows);
            if (p.bitsPerPixel == 8) SampleRows<1>(p, out, first, end, rowStart, fill);
            else SampleRows<3>(p, out, first, end, rowStart, fill);
        }
    });
    ReplaceKeepingMemory(p, std::move(out));
    return true;
}

}  // namespace

bool Rotate(Pixels& p, int angleHundredths, bool resize, std::uint32_t fill) {
    if (!detail::IsUsable(p)) return false;
    const int angle = ((angleHundredths % 36000) + 36000) % 36000;
    if (angle == 0) return true;
    const FillBytes fillBytes = FillFor(p, fill);
    return detail::Guarded([&] {
        if (angle % 9000 == 0) return TurnQuarters(p, angle / 9000, resize, fillBytes);
        return TurnFreely(p, angle, resize, fillBytes);
    });
}

}  // namespace imaging::effects
