#include "toolkit/BitmapToRegion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using platform::BYTE;
using platform::COLORREF;
using platform::RECT;

// The key range of one channel: a byte b is inside when (b - low) mod 256 <= span.
struct ChannelRange {
    std::uint8_t low = 0;
    std::uint8_t span = 0;  // high - low, high capped at 255
};

struct KeyRange {
    ChannelRange red;
    ChannelRange green;
    ChannelRange blue;
};

ChannelRange MakeChannelRange(BYTE key, BYTE tolerance) {
    const int high = std::min(255, int{key} + int{tolerance});
    return ChannelRange{key, static_cast<std::uint8_t>(high - key)};
}

KeyRange MakeKeyRange(COLORREF key, COLORREF tolerance) {
    return KeyRange{MakeChannelRange(platform::GetRValue(key), platform::GetRValue(tolerance)),
                    MakeChannelRange(platform::GetGValue(key), platform::GetGValue(tolerance)),
                    MakeChannelRange(platform::GetBValue(key), platform::GetBValue(tolerance))};
}

// Writes 1 for each opaque pixel of a row and 0 for each pixel in the key range.
// No branches and bitwise & instead of &&, so the compiler can turn the loop
// into vector compares; the row is then searched with memchr.
void MarkOpaque(const std::uint32_t* row, int width, const KeyRange& k, std::uint8_t* mask) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = row[x];  // 0xAARRGGBB
        const auto red = static_cast<std::uint8_t>(pixel >> 16);
        const auto green = static_cast<std::uint8_t>(pixel >> 8);
        const auto blue = static_cast<std::uint8_t>(pixel);
        const bool inside = (static_cast<std::uint8_t>(red - k.red.low) <= k.red.span) &
                            (static_cast<std::uint8_t>(green - k.green.low) <= k.green.span) &
                            (static_cast<std::uint8_t>(blue - k.blue.low) <= k.blue.span);
        mask[x] = static_cast<std::uint8_t>(!inside);
    }
}

// A horizontal run of opaque pixels, right exclusive.
struct Run {
    int left = 0;
    int right = 0;
    friend bool operator==(const Run&, const Run&) = default;
};

void FindRuns(const std::uint8_t* mask, int width, std::vector<Run>& runs) {
    runs.clear();
    const std::uint8_t* const end = mask + width;
    const std::uint8_t* p = mask;
    while (p < end) {
        const auto* start = static_cast<const std::uint8_t*>(std::memchr(p, 1, static_cast<std::size_t>(end - p)));
        if (start == nullptr) break;
        const auto* stop = static_cast<const std::uint8_t*>(std::memchr(start, 0, static_cast<std::size_t>(end - start)));
        if (stop == nullptr) stop = end;
        runs.push_back(Run{static_cast<int>(start - mask), static_cast<int>(stop - mask)});
        p = stop;
    }
}

// Gathers the runs of successive rows as banded rectangles. Rows whose runs are
// the same as the row above join its band, which keeps the rectangle count (and
// the region) small for the large uniform areas of a window outline.
class BandCollector {
public:
    void AddRow(int y, const std::vector<Run>& runs) {
        if (y > m_top && runs == m_band) return;
        Flush(y);
        m_band = runs;
        m_top = y;
    }

    std::vector<RECT> Finish(int bottom) {
        Flush(bottom);
        return std::move(m_rects);
    }

private:
    void Flush(int bottom) {
        for (const Run& run : m_band) m_rects.push_back(RECT{run.left, m_top, run.right, bottom});
        m_band.clear();
    }

    std::vector<RECT> m_rects;
    std::vector<Run> m_band;
    int m_top = 0;
};

}  // namespace

std::unique_ptr<platform::Region> BitmapToRegion(const platform::Bitmap* bitmap, COLORREF key, COLORREF tolerance) {
    if (bitmap == nullptr) return nullptr;
    const int width = bitmap->Width();
    const int height = bitmap->Height();
    if (bitmap->IsEmpty()) return std::make_unique<platform::Region>();

    const KeyRange range = MakeKeyRange(key, tolerance);
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(width));
    std::vector<Run> runs;
    BandCollector bands;
    for (int y = 0; y < height; ++y) {
        MarkOpaque(bitmap->Row(y), width, range, mask.data());
        FindRuns(mask.data(), width, runs);
        bands.AddRow(y, runs);
    }
    const std::vector<RECT> rects = bands.Finish(height);
    return std::make_unique<platform::Region>(platform::Region::FromBandedRects(rects));
}
