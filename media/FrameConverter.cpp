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
    // Out-of-date JPEG formats stand for full range. The scaler takes them
    // as the plain format with the range set: given as they are, it warns
    // on every frame and, its cached context never matching them, builds
    // a new one for every frame.
    bool fullRange = frame->color_range == AVCOL_RANGE_JPEG;
    auto format = static_cast<AVPixelFormat>(frame->format);
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: format = AV_PIX_FMT_YUV420P; fullRange = true; break;
    case AV_PIX_FMT_YUVJ422P: format = AV_PIX_FMT_YUV422P; fullRange = true; break;
    case AV_PIX_FMT_YUVJ444P: format = AV_PIX_FMT_YUV444P; fullRange = true; break;
    case AV_PIX_FMT_YUVJ440P: format = AV_PIX_FMT_YUV440P; fullRange = true; break;
    case AV_PIX_FMT_YUVJ411P: format = AV_PIX_FMT_YUV411P; fullRange = true; break;
    default: break;
    }
    const Setup setup{frame->width, frame->height, format, width, height, fullRange};
    if (!m_scale || !(setup == m_setup)) {
        m_scale.reset(sws_getContext(frame->width, frame->height, format, width, height, AV_PIX_FMT_BGR24,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (m_scale && fullRange) {
            int* inverse = nullptr;
            int* table = nullptr;
            int srcRange = 0, dstRange = 0, brightness = 0, contrast = 0, saturation = 0;
            // (Not for formats without YUV tables, whose details it refuses.)
            if (sws_getColorspaceDetails(m_scale.get(), &inverse, &srcRange, &table, &dstRange, &brightness,
                                         &contrast, &saturation) >= 0)
                sws_setColorspaceDetails(m_scale.get(), inverse, 1, table, dstRange, brightness, contrast, saturation);
        }
        m_setup = setup;
    }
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
