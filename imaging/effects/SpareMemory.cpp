#include "imaging/effects/SpareMemory.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace imaging::effects::detail {

namespace {

// Smaller blocks come from the allocator's own free lists, already touched.
constexpr std::size_t kWorthKeeping = std::size_t{4} << 20;

std::mutex gLock;
std::vector<std::uint8_t> gSpare;

}  // namespace

Pixels MakeUnsetPicture(int width, int height, int bitsPerPixel) {
    if (bitsPerPixel != 24 && bitsPerPixel != 8) return {};
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return {};
    if (std::int64_t{width} * height > kMaxPixels) return {};
    const int stride = Pixels::StrideFor(width, bitsPerPixel);
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    // A kept block too small for this picture is freed before the new one is
    // allocated, so that at most one block besides the picture exists.
    std::vector<std::uint8_t> block;
    {
        const std::lock_guard<std::mutex> hold(gLock);
        block = std::move(gSpare);
        gSpare = std::vector<std::uint8_t>();
    }
    if (block.capacity() < bytes) block = std::vector<std::uint8_t>();
    // Shrinking writes nothing; growing within the capacity zeroes only the
    // new tail, memory that has been touched before.
    block.resize(bytes);
    Pixels p;
    p.width = width;
    p.height = height;
    p.bitsPerPixel = bitsPerPixel;
    p.stride = stride;
    p.data = std::move(block);
    const int rowBytes = width * p.BytesPerPixel();
    if (stride > rowBytes) {
        for (int y = 0; y < height; ++y) std::fill(p.Row(y) + rowBytes, p.Row(y) + stride, std::uint8_t{0});
    }
    return p;
}

void KeepSpareBlock(std::vector<std::uint8_t>&& block) {
    if (block.capacity() < kWorthKeeping) return;
    std::vector<std::uint8_t> dropped;  // freed outside the lock
    const std::lock_guard<std::mutex> hold(gLock);
    if (block.capacity() <= gSpare.capacity()) {
        dropped = std::move(block);
        return;
    }
    dropped = std::move(gSpare);
    gSpare = std::move(block);
}

void FreeSpareBlock() {
    std::vector<std::uint8_t> dropped;
    const std::lock_guard<std::mutex> hold(gLock);
    dropped = std::move(gSpare);
}

}  // namespace imaging::effects::detail
