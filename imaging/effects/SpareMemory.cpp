#include "imaging/effects/SpareMemory.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "imaging/effects/EffectThreads.h"

namespace imaging::effects::detail {

namespace {

// Fresh blocks from this size on get their pages made present before they
// are written (PrepareFreshBlock): the C library maps blocks from 128 KB on
// afresh until its threshold has grown.
constexpr std::size_t kWorthPreparing = std::size_t{256} << 10;
// Kept from the same size: a block the C library hands back already touched
// is still prepared, a page-table walk every turn that keeping it saves.
constexpr std::size_t kWorthKeeping = kWorthPreparing;

std::mutex gLock;
std::vector<std::uint8_t> gSpare;

#if defined(__linux__)
constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// The C library maps blocks of this size and more on their own (its
// threshold for that moves, but never above 32 MB), so advice on them does
// not reach the allocator's shared heap.
constexpr std::size_t kOwnMapping = std::size_t{32} << 20;
// Older C library headers lack it; the kernel has had it since 5.14 and
// older kernels refuse it harmlessly (EINVAL), leaving the first touches
// to fault as before.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
#endif

// Makes the pages of [data, data + bytes), fresh memory of the caller's own
// block (and of the pages it shares, which are present already or stay
// zero), present before the pixels are written: one fault a 4 KB page on first
// touch costs far more on virtual machines than zeroing the page (1.7 ms a
// MB and more, against a fraction of that), so blocks of their own mapping
// ask for 2 MB pages where those fit whole, and the kernel fills in every
// page in one call a band, the bands on the effects' threads. Only advice:
// contents stay as they are, and a refusal changes nothing but the speed.
void PrepareFreshBlock(std::uint8_t* data, std::size_t bytes, std::int64_t pixels) {
#if defined(__linux__)
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t end = start + bytes;
    const std::uintptr_t hugeFirst = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t hugeEnd = end & ~(kHugePage - 1);
    if (bytes >= kOwnMapping && hugeFirst < hugeEnd) {
        madvise(reinterpret_cast<void*>(hugeFirst), hugeEnd - hugeFirst, MADV_HUGEPAGE);
    }
    // From the start of the page the block begins in: the kernel takes
    // page-aligned ranges.
    const std::uintptr_t first = start & ~(kPage - 1);
    const auto chunks = static_cast<int>((end - first + kHugePage - 1) / kHugePage);
    ForEachBand(chunks, pixels, [&](int from, int to) {
        const std::uintptr_t bandFirst = first + static_cast<std::uintptr_t>(from) * kHugePage;
        const std::uintptr_t bandEnd = std::min(end, first + static_cast<std::uintptr_t>(to) * kHugePage);
        if (bandFirst < bandEnd) madvise(reinterpret_cast<void*>(bandFirst), bandEnd - bandFirst, MADV_POPULATE_WRITE);
    });
#else
    (void)data;
    (void)bytes;
    (void)pixels;
#endif
}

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
    if (block.capacity() < bytes) {
        block = std::vector<std::uint8_t>();
        // Reserving takes address space only, so the pages can be prepared
        // before the zeroing below touches them.
        block.reserve(bytes);
        if (bytes >= kWorthPreparing) PrepareFreshBlock(block.data(), bytes, std::int64_t{width} * height);
    }
    // Shrinking writes nothing; growing zeroes the new tail, memory whose
    // pages are present.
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
