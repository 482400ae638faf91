#include "ZoomLayout.h"

#include <algorithm>
#include <cstdint>

#include "imaging/ErrorCodes.h"

namespace imaging {

platform::RECT PictureRectInView(int pictureWidth, int pictureHeight, int viewWidth, int viewHeight, int zoomMode) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || viewWidth <= 0 || viewHeight <= 0) return {};
    if (zoomMode != kZoomOwnSize && zoomMode != kZoomFit) return {};
    const std::int64_t pw = pictureWidth, ph = pictureHeight, vw = viewWidth, vh = viewHeight;
    std::int64_t w = pw, h = ph;
    if (zoomMode == kZoomFit || pw > vw || ph > vh) {
        if (pw * vh <= ph * vw) {  // the height limits
            h = vh;
            w = std::clamp<std::int64_t>((pw * vh + ph / 2) / ph, 1, vw);
        } else {
            w = vw;
            h = std::clamp<std::int64_t>((ph * vw + pw / 2) / pw, 1, vh);
        }
    }
    const int left = static_cast<int>((vw - w) / 2);
    const int top = static_cast<int>((vh - h) / 2);
    return {left, top, left + static_cast<int>(w), top + static_cast<int>(h)};
}

}  // namespace imaging
