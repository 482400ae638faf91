// AverageFilter: the rounded mean of the size x size square around each
// pixel, edges repeating the outermost pixels. Separable with running sums:
// the column sums of the window slide down one row at a time, and the
// horizontal window is a difference of prefix sums, so the cost does not grow
// with the size.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "imaging/effects/Effects.h"
#include "imaging/effects/OriginalRows.h"
#include "imaging/effects/PixelRows.h"

namespace imaging::effects {

namespace {

// Larger windows act as this one. It keeps the float division below exact:
// a window sum is at most 255 * 101 * 101, well inside float's 24-bit
// mantissa, and no mean lies within float's error of a rounding boundary.
constexpr int kMaxSize = 101;

struct Window {
    int size;
    int radius;
    float inverseArea;
};

template <int kBytes>
class BoxRows {
public:
    BoxRows(Pixels& p, detail::OriginalRows& original, Window window)
        : p_(p), original_(original), window_(window), rowBytes_(detail::RowBytes(p)),
          columns_(static_cast<std::size_t>(rowBytes_)),
          prefix_(static_cast<std::size_t>(rowBytes_ + (2 * window.radius + 1) * kBytes)) {}

    void Run(int first, int end) {
        const int r = window_.radius;
        std::fill(columns_.begin(), columns_.end(), 0u);
        for (int k = -r; k <= r; ++k) Add(original_.Row(first + k));
        for (int y = first; y < end; ++y) {
            if (y > first) Slide(original_.Row(y + r), original_.Row(y - r - 1));
            original_.Keep(y);
            WriteRow(p_.Row(y));
        }
    }

private:
    void Add(const std::uint8_t* __restrict row) {
        std::uint32_t* __restrict columns = columns_.data();
        for (int i = 0; i < rowBytes_; ++i) columns[i] += row[i];
    }

    void Slide(const std::uint8_t* __restrict entering, const std::uint8_t* __restrict leaving) {
        std::uint32_t* __restrict columns = columns_.data();
        for (int i = 0; i < rowBytes_; ++i) columns[i] += static_cast<std::uint32_t>(entering[i] - leaving[i]);
    }

    void WriteRow(std::uint8_t* __restrict out) {
        const int r = window_.radius;
        const std::uint32_t* __restrict columns = columns_.data();
        std::uint32_t* __restrict prefix = prefix_.data();
        // prefix[(k + 1) * kBytes + c] = sum of channel c over the first k + 1
        // pixels of the row of column sums padded with r copies of its edge
        // pixels each side. The running sums stay in registers: a loop that
        // reads back the prefix it has just stored stalls on every element.
        std::uint32_t run[kBytes] = {};
        std::uint32_t* to = prefix;
        for (int c = 0; c < kBytes; ++c) *to++ = 0;
        for (int k = 0; k < r; ++k) {
            for (int c = 0; c < kBytes; ++c) *to++ = run[c] += columns[c];
        }
        for (int i = 0; i < rowBytes_; i += kBytes) {
            for (int c = 0; c < kBytes; ++c) *to++ = run[c] += columns[i + c];
        }
        for (int k = 0; k < r; ++k) {
            for (int c = 0; c < kBytes; ++c) *to++ = run[c] += columns[rowBytes_ - kBytes + c];
        }
        const int span = window_.size * kBytes;
        const float inverse = window_.inverseArea;
        for (int i = 0; i < rowBytes_; ++i) {
            const auto total = static_cast<std::int32_t>(prefix[i + span] - prefix[i]);
            out[i] = static_cast<std::uint8_t>(static_cast<float>(total) * inverse + 0.5f);
        }
    }

    Pixels& p_;
    detail::OriginalRows& original_;
    Window window_;
    int rowBytes_;
    std::vector<std::uint32_t> columns_;
    std::vector<std::uint32_t> prefix_;
};

template <int kBytes>
void BoxFilter(Pixels& p, Window window) {
    // A row leaves the window radius + 1 rows after it was overwritten.
    detail::ForEachBandWithOriginals(p, window.radius + 1, [&](Band band, detail::OriginalRows& original) {
        BoxRows<kBytes> rows(p, original, window);
        rows.Run(band.first, band.end);
    });
}

}  // namespace

bool AverageFilter(Pixels& p, int size) {
    if (!detail::IsUsable(p)) return false;
    if (size <= 1) return true;
    size = std::min(size | 1, kMaxSize);
    const Window window{size, size / 2, 1.0f / static_cast<float>(size * size)};
    return detail::Guarded([&] {
        if (p.bitsPerPixel == 8) BoxFilter<1>(p, window);
        else BoxFilter<3>(p, window);
        return true;
    });
}

}  // namespace imaging::effects
