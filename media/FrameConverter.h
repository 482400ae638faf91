#pragma once
// Decoded pictures to the picture library's layout (24-bit blue, green, red,
// rows top-down), at their own size or scaled, with libswscale. Keeps its
// scaler between calls while the sizes and formats stay the same.
//
// Thread: one thread at a time per object.
#include "ffmpeg/FfmpegHandles.h"
#include "imaging/Pixels.h"

namespace media {

class FrameConverter {
public:
    // Converts frame into out at width x height (0, 0: the frame's own
    // size), replacing out. False, with out empty, when the frame has no
    // picture or the scaler cannot be made.
    bool Convert(const AVFrame* frame, imaging::Pixels& out, int width = 0, int height = 0);

private:
    // What the scaler was made for.
    struct Setup {
        int width = 0, height = 0;
        AVPixelFormat format = AV_PIX_FMT_NONE;
        int outWidth = 0, outHeight = 0;
        bool fullRange = false;
        bool operator==(const Setup&) const = default;
    };

    ffmpeg::ScalePtr m_scale;
    Setup m_setup;
};

}  // namespace media
