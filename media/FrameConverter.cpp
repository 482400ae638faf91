#include "media/FrameConverter.h"

namespace media {

bool FrameConverter::Convert(const AVFrame* frame, imaging::Pixels& out, int width, int height) {
    if (width <= 0 || height <= 0) {
        width = frame->width;
        height = frame->height;
    }
    if (frame->width <= 0 || frame->height <= 0 || frame->format < 0) {
        out = {};
        return false;
    }
    // Out-of-date JPEG formats stand for full range; the scaler wants to be
    // told, or it warns on every frame.
    auto format = static_cast<AVPixelFormat>(frame->format);
    m_scale.reset(sws_getCachedContext(m_scale.release(), frame->width, frame->height, format, width, height,
                                       AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!m_scale) {
        out = {};
        return false;
    }
    imaging::Pixels pixels = imaging::Pixels::Make(width, height, 24);
    if (pixels.IsEmpty()) {
        out = {};
        return false;
    }
    std::uint8_t* planes[4] = {pixels.data.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {pixels.stride, 0, 0, 0};
    if (sws_scale(m_scale.get(), frame->data, frame->linesize, 0, frame->height, planes, strides) != height) {
        out = {};
        return false;
    }
    out = std::move(pixels);
    return true;
}

}  // namespace media
