#pragma once
// What the decoding thread hands to the encoding thread: a picture already in
// the output's pixel format with the output frame slots it fills, or one
// block of sound in the output's sample format.
#include <cstdint>

#include "ffmpeg/FfmpegHandles.h"

namespace encoder {

struct MediaItem {
    enum class Kind { Video, Audio };
    Kind kind = Kind::Video;
    ffmpeg::FramePtr frame;
    std::int64_t firstSlot = 0;  // video: first output frame it shows; audio: first sample
    int repeats = 1;             // video: output frames it shows
    int sourceFrames = 0;        // video frames of the AVI decoded up to this picture
};

}  // namespace encoder
