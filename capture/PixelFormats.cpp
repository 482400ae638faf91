/*
 * Turns driver buffers into the bottom-up layout of Frame, and grades and filters lists of picture
 * sizes. The conversion checks format, size, stride and length before it touches the output, then
 * writes source row y to row height - 1 - y. No state is kept between calls.
 */
#include "capture/PixelFormats.h"

#include <algorithm>
#include <array>

#include <linux/videodev2.h>

namespace capture {
namespace {

// StandardSizesWithin returns sizes in this order, so it must stay largest first.
constexpr std::array<FrameSize, 7> kStandardSizes{{
    {640, 480}, {352, 288}, {320, 240}, {176, 144}, {160, 120}, {128, 96}, {80, 60}}};

std::uint8_t Clamp(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// BT.601 limited range, integer arithmetic as most camera software does it.
void YuvToBgr(int y, int u, int v, std::uint8_t* out) {
    // The factors are scaled by 256, and the added 128 rounds before the shift. White, y = 235
    // with u = v = 128, gives (219 * 298 + 128) >> 8 = 255.
    const int c = (y - 16) * 298;
    const int d = u - 128;
    const int e = v - 128;
    out[0] = Clamp((c + 516 * d + 128) >> 8);
    out[1] = Clamp((c - 100 * d - 208 * e + 128) >> 8);
    out[2] = Clamp((c + 409 * e + 128) >> 8);
}

}  // namespace

bool ToBottomUpBgr(std::uint32_t fourcc, const std::uint8_t* data, std::size_t bytes, int width, int height,
                   int stride, std::vector<std::uint8_t>& out) {
    if (!data || width < 1 || height < 1) return false;
    const int bytesPerPixel = fourcc == V4L2_PIX_FMT_YUYV ? 2 : 3;
    if (fourcc != V4L2_PIX_FMT_BGR24 && fourcc != V4L2_PIX_FMT_RGB24 && fourcc != V4L2_PIX_FMT_YUYV) return false;
    // The YUYV loop writes two pixels a pass, so an odd width would run one pixel past the row.
    if (fourcc == V4L2_PIX_FMT_YUYV && width % 2 != 0) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel);
    // The sign is tested first, because a negative stride would become a huge number in the cast.
    if (stride < 0 || static_cast<std::size_t>(stride) < rowBytes) return false;
    // The last row may lack its padding: 4 × 2 pixels of BGR with a stride of 16 need 16 + 12 = 28
    // bytes, not 32.
    if (bytes < static_cast<std::size_t>(stride) * static_cast<std::size_t>(height - 1) + rowBytes) return false;

    const std::size_t outRow = static_cast<std::size_t>(width) * 3;
    out.resize(outRow * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = data + static_cast<std::size_t>(stride) * static_cast<std::size_t>(y);
        std::uint8_t* dst = out.data() + outRow * static_cast<std::size_t>(height - 1 - y);
        switch (fourcc) {
        case V4L2_PIX_FMT_BGR24:
            std::copy_n(src, outRow, dst);
            break;
        case V4L2_PIX_FMT_RGB24:
            for (int x = 0; x < width; ++x, src += 3, dst += 3) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
            }
            break;
        default:  // YUYV: two pixels share one U and one V
            for (int x = 0; x < width; x += 2, src += 4, dst += 6) {
                YuvToBgr(src[0], src[1], src[3], dst);
                YuvToBgr(src[2], src[1], src[3], dst + 3);
            }
            break;
        }
    }
    return true;
}

int ResolutionClass(const std::vector<FrameSize>& sizes) {
    const bool vga = std::find(sizes.begin(), sizes.end(), FrameSize{640, 480}) != sizes.end();
    const bool small = std::any_of(sizes.begin(), sizes.end(),
                                   [](const FrameSize& s) { return s.width <= 128 && s.height <= 96; });
    if (vga && small) return 2;
    return vga ? 1 : 0;
}

std::vector<FrameSize> StandardSizesWithin(FrameSize minimum, FrameSize maximum, FrameSize step) {
    std::vector<FrameSize> sizes;
    const auto fits = [](int v, int lo, int hi, int st) {
        // A step of 0 or less admits any value in the range. From a minimum of 160 in steps of 32,
        // 320 fits (160 = 5 * 32) but 176 does not.
        return v >= lo && v <= hi && (st <= 0 || (v - lo) % st == 0);
    };
    for (const FrameSize& s : kStandardSizes) {
        if (fits(s.width, minimum.width, maximum.width, step.width) &&
            fits(s.height, minimum.height, maximum.height, step.height))
            sizes.push_back(s);
    }
    return sizes;
}

}  // namespace capture
