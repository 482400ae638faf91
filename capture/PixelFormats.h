#pragma once
// Picture helpers of the V4L2 path that need no device: turning what a
// driver hands out into bottom-up BGR, and the resolution class of a list
// of offered sizes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "capture/FrameSource.h"

namespace capture {

// Converts one driver buffer of `fourcc` (V4L2_PIX_FMT_BGR24, _RGB24 or
// _YUYV), top-down rows of `stride` bytes, into bottom-up unpadded BGR in
// `out` (resized). False, with `out` untouched, for another format, a size
// below 1 or a buffer shorter than the picture.
bool ToBottomUpBgr(std::uint32_t fourcc, const std::uint8_t* data, std::size_t bytes, int width, int height,
                   int stride, std::vector<std::uint8_t>& out);

// 2 when 640 × 480 and a small size (at most 128 × 96) are offered, 1 when
// 640 × 480 is, else 0.
int ResolutionClass(const std::vector<FrameSize>& sizes);

// The sizes the viewer offers, largest first, that fall inside a stepwise
// range of a driver (all bounds inclusive, steps counted from the minimum).
std::vector<FrameSize> StandardSizesWithin(FrameSize minimum, FrameSize maximum, FrameSize step);

}  // namespace capture
