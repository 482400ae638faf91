#include "PictureRender.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ZoomLayout.h"

namespace imaging {
namespace {

// The source pixels [begin, end) behind each destination pixel: all it
// covers when shrinking, the one it falls on when enlarging.
struct Spans {
    std::vector<int> begin, end;
    Spans(int source, int destination) : begin(static_cast<std::size_t>(destination)), end(begin.size()) {
        for (std::size_t i = 0; i < begin.size(); ++i) {
            const auto from = static_cast<int>(static_cast<std::int64_t>(i) * source / destination);
            const auto to = static_cast<int>(static_cast<std::int64_t>(i + 1) * source / destination);
            begin[i] = from;
            end[i] = std::max(from + 1, to);
        }
    }
};

}  // namespace

platform::Bitmap RenderPicture(const Pixels& pixels, int viewWidth, int viewHeight, int zoomMode) {
    platform::Bitmap bitmap(viewWidth, viewHeight);
    if (bitmap.IsEmpty() || pixels.IsEmpty()) return bitmap;
    bitmap.Fill(0);
    const platform::RECT target = PictureRectInView(pixels.width, pixels.height, viewWidth, viewHeight, zoomMode);
    if (target.IsEmpty()) return bitmap;

    const Spans xs(pixels.width, target.Width());
    const Spans ys(pixels.height, target.Height());
    const int bpp = pixels.BytesPerPixel();
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(target.Width()) * 3);
    for (int dy = 0; dy < target.Height(); ++dy) {
        std::fill(sums.begin(), sums.end(), 0u);
        const auto y = static_cast<std::size_t>(dy);
        for (int sy = ys.begin[y]; sy < ys.end[y]; ++sy) {
            const std::uint8_t* src = pixels.Row(sy);
            for (std::size_t dx = 0; dx < xs.begin.size(); ++dx) {
                std::uint64_t* sum = &sums[dx * 3];
                for (int sx = xs.begin[dx]; sx < xs.end[dx]; ++sx) {
                    const std::uint8_t* p = src + static_cast<std::size_t>(sx) * bpp;
                    sum[0] += p[0];
                    sum[1] += p[bpp == 3 ? 1 : 0];
                    sum[2] += p[bpp == 3 ? 2 : 0];
                }
            }
        }
        std::uint32_t* out = bitmap.Row(target.top + dy) + target.left;
        const auto rows = static_cast<std::uint64_t>(ys.end[y] - ys.begin[y]);
        for (std::size_t dx = 0; dx < xs.begin.size(); ++dx) {
            const std::uint64_t count = rows * static_cast<std::uint64_t>(xs.end[dx] - xs.begin[dx]);
            const std::uint64_t* sum = &sums[dx * 3];
            const auto b = static_cast<std::uint32_t>((sum[0] + count / 2) / count);
            const auto g = static_cast<std::uint32_t>((sum[1] + count / 2) / count);
            const auto r = static_cast<std::uint32_t>((sum[2] + count / 2) / count);
            out[dx] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return bitmap;
}

}  // namespace imaging
