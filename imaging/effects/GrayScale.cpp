// GrayScale8 and IsGrayScale.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "imaging/effects/Effects.h"
#include "imaging/effects/PixelRows.h"
#include "imaging/effects/RowKernels.h"

namespace imaging::effects {

namespace {

// Converts a 24-bit picture to grey in its own memory, each grey row written
// straight to its final place. As the grey stride is at most the colour one,
// grey row y only covers bytes of colour rows y and before, so the rows are
// handed out in order (a few at a time, from a shared counter) and a grey row
// is written once every colour row it covers has been read. Those rows were
// handed out earlier and wait on nothing later, so the waits always end; a
// thread working alone never waits. A grey row that covers its own colour
// row (row 0, and every row of a one-pixel-wide picture with 4-byte rows) is
// made in a spare row first.
class InPlaceGrey {
public:
    InPlaceGrey(Pixels& p, int greyStride)
        : p_(p),
          width_(p.width),
          colourStride_(static_cast<std::size_t>(p.stride)),
          greyStride_(static_cast<std::size_t>(greyStride)),
          colourBytes_(static_cast<std::size_t>(p.width) * 3),
          rowsAClaim_(std::max(1, kClaimBytes / (p.width * 3))),
          read_(static_cast<std::size_t>(p.height)) {}

    // Converts rows until none are left. `spare` holds a row of grey levels
    // and is this thread's own.
    void Work(std::uint8_t* spare) {
        for (;;) {
            const int first = next_.fetch_add(rowsAClaim_, std::memory_order_relaxed);
            if (first >= p_.height) return;
            const int end = std::min(p_.height, first + rowsAClaim_);
            for (int y = first; y < end; ++y) ConvertRow(y, spare);
        }
    }

private:
    // Rows handed out together: few enough that both threads stay busy to
    // the end, enough that the shared counter is not touched for every row.
    static constexpr int kClaimBytes = 64 * 1024;

    void ConvertRow(int y, std::uint8_t* spare) {
        const std::size_t start = static_cast<std::size_t>(y) * greyStride_;
        const std::size_t end = start + greyStride_;
        std::uint8_t* to = p_.data.data() + start;
        // Colour rows whose pixel bytes lie in [start, end).
        const std::size_t firstCovered = start < colourBytes_ ? 0 : (start - colourBytes_) / colourStride_ + 1;
        const std::size_t lastCovered = (end - 1) / colourStride_;
        const bool coversOwn = lastCovered >= static_cast<std::size_t>(y);
        if (coversOwn) detail::LumaRow(p_.Row(y), spare, width_);
        const std::size_t lastOther = coversOwn ? static_cast<std::size_t>(y) : lastCovered + 1;
        for (std::size_t k = firstCovered; k < lastOther; ++k) WaitUntilRead(read_[k]);
        if (coversOwn) std::memcpy(to, spare, static_cast<std::size_t>(width_));
        else detail::LumaRow(p_.Row(y), to, width_);
        std::fill(to + width_, to + greyStride_, std::uint8_t{0});
        read_[static_cast<std::size_t>(y)].store(true, std::memory_order_release);
    }

    // The row waited for is being converted by the other thread right now,
    // a matter of microseconds, so this spins instead of sleeping (a wake-up
    // call for every row would cost more than all the waits), giving the
    // processor away in case that thread is not running.
    static void WaitUntilRead(const std::atomic<bool>& read) {
        while (!read.load(std::memory_order_acquire)) std::this_thread::yield();
    }

    Pixels& p_;
    const int width_;
    const std::size_t colourStride_;
    const std::size_t greyStride_;
    const std::size_t colourBytes_;
    const int rowsAClaim_;
    std::atomic<int> next_{0};
    std::vector<std::atomic<bool>> read_;  // colour row y has been read
};

// Only a picture one pixel wide with rows of 3 bytes has a grey stride (4)
// longer than its colour stride; it is small enough to convert into new memory.
void ConvertIntoNewMemory(Pixels& p, int greyStride) {
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(greyStride) * static_cast<std::size_t>(p.height), 0);
    for (int y = 0; y < p.height; ++y) {
        detail::LumaRow(p.Row(y), grey.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(greyStride),
                        p.width);
    }
    p.data.swap(grey);
}

}  // namespace

bool GrayScale8(Pixels& p) {
    if (!detail::IsUsable(p)) return false;
    if (p.bitsPerPixel == 8) return true;
    return detail::Guarded([&p] {
        const int greyStride = Pixels::StrideFor(p.width, 8);
        if (greyStride > p.stride) {
            ConvertIntoNewMemory(p, greyStride);
        } else {
            // Everything that can fail to allocate is made before any row changes.
            InPlaceGrey grey(p, greyStride);
            // The bands only say how many threads share the rows.
            const std::vector<Band> bands = PlanBands(p.height, detail::PixelCount(p));
            std::vector<std::uint8_t> spares(bands.size() * static_cast<std::size_t>(p.width));
            RunBands(bands, [&](std::size_t i) { grey.Work(spares.data() + i * static_cast<std::size_t>(p.width)); });
        }
        p.data.resize(static_cast<std::size_t>(greyStride) * static_cast<std::size_t>(p.height));
        p.bitsPerPixel = 8;
        p.stride = greyStride;
        return true;
    });
}

bool IsGrayScale(const Pixels& p) { return detail::IsUsable(p) && p.bitsPerPixel == 8; }

}  // namespace imaging::effects
