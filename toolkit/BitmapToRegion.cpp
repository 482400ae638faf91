#include "toolkit/BitmapToRegion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <functional>
#include <future>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using platform::BYTE;
using platform::COLORREF;
using platform::RECT;

// Bitmaps of at least this many pixels are scanned in two halves at once; below
// it, starting a thread costs more than it saves.
constexpr long long kSplitPixels = 1 << 20;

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

// The four bytes of a 0xAARRGGBB word.
std::uint32_t PackPixel(std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return (std::uint32_t{alpha} << 24) | (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
}

bool IsKeyed(std::uint32_t pixel, const KeyRange& k) {
    const auto red = static_cast<std::uint8_t>(pixel >> 16);
    const auto green = static_cast<std::uint8_t>(pixel >> 8);
    const auto blue = static_cast<std::uint8_t>(pixel);
    return (static_cast<std::uint8_t>(red - k.red.low) <= k.red.span) &
           (static_cast<std::uint8_t>(green - k.green.low) <= k.green.span) &
           (static_cast<std::uint8_t>(blue - k.blue.low) <= k.blue.span);
}

// Writes 1 for each opaque pixel of a row and 0 for each pixel in the key range;
// the row is then searched for runs with memchr. This loop is where the time
// goes, so on x86 it tests 16 pixels per step with SSE2 (the compiler does not
// vectorise the plain loop at -O2).
void MarkOpaque(const std::uint32_t* row, int width, const KeyRange& k, std::uint8_t* mask) {
    int x = 0;
#if defined(__SSE2__)
    // Byte by byte, as the pixels lie in memory (B, G, R, A): a byte is in range
    // when min(byte - low, span) == byte - low, unsigned and modulo 256. The
    // alpha byte has span 255, so it is always in range and never matters.
    const __m128i low = _mm_set1_epi32(static_cast<int>(PackPixel(0, k.red.low, k.green.low, k.blue.low)));
    const __m128i span = _mm_set1_epi32(static_cast<int>(PackPixel(0xFF, k.red.span, k.green.span, k.blue.span)));
    const __m128i allInRange = _mm_set1_epi32(-1);
    const __m128i one = _mm_set1_epi8(1);
    for (; x + 16 <= width; x += 16) {
        __m128i keyed[4];
        for (int i = 0; i < 4; ++i) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 4 * i));
            const __m128i offset = _mm_sub_epi8(pixels, low);
            const __m128i inRange = _mm_cmpeq_epi8(_mm_min_epu8(offset, span), offset);
            keyed[i] = _mm_cmpeq_epi32(inRange, allInRange);  // all four bytes: -1 per keyed pixel
        }
        // Narrow the sixteen 32-bit flags to bytes (-1 stays -1, 0 stays 0), then flip to opaque = 1.
        const __m128i keyedBytes =
            _mm_packs_epi16(_mm_packs_epi32(keyed[0], keyed[1]), _mm_packs_epi32(keyed[2], keyed[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(mask + x), _mm_andnot_si128(keyedBytes, one));
    }
#endif
    for (; x < width; ++x) mask[x] = static_cast<std::uint8_t>(!IsKeyed(row[x], k));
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

// The banded rectangles of rows [top, bottom).
std::vector<RECT> ScanRows(const platform::Bitmap& bitmap, const KeyRange& range, int top, int bottom) {
    const int width = bitmap.Width();
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(width));
    std::vector<Run> runs;
    BandCollector bands;
    for (int y = top; y < bottom; ++y) {
        MarkOpaque(bitmap.Row(y), width, range, mask.data());
        FindRuns(mask.data(), width, runs);
        bands.AddRow(y, runs);
    }
    return bands.Finish(bottom);
}

}  // namespace

std::unique_ptr<platform::Region> BitmapToRegion(const platform::Bitmap* bitmap, COLORREF key, COLORREF tolerance) {
    if (bitmap == nullptr) return nullptr;
    if (bitmap->IsEmpty()) return std::make_unique<platform::Region>();

    const KeyRange range = MakeKeyRange(key, tolerance);
    const int height = bitmap->Height();
    const long long pixels = static_cast<long long>(bitmap->Width()) * height;
    std::vector<RECT> rects;
    if (pixels < kSplitPixels) {
        rects = ScanRows(*bitmap, range, 0, height);
    } else {
        // The scan is bound by memory reads; a second thread on the lower half
        // cuts the time of a large bitmap by about 40 percent. The halves are
        // both banded and the lower one starts further down, so they join by
        // simple concatenation.
        const int middle = height / 2;
        std::future<std::vector<RECT>> lowerHalf;
        try {
            lowerHalf = std::async(std::launch::async, ScanRows, std::cref(*bitmap), std::cref(range), middle, height);
        } catch (const std::system_error&) {
            // No thread to spare: the lower half is scanned here below.
        }
        rects = ScanRows(*bitmap, range, 0, middle);
        const std::vector<RECT> lower = lowerHalf.valid() ? lowerHalf.get() : ScanRows(*bitmap, range, middle, height);
        rects.insert(rects.end(), lower.begin(), lower.end());
    }
    return std::make_unique<platform::Region>(platform::Region::FromBandedRects(rects));
}
