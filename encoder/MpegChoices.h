#pragma once
// The format decisions of the converter, as plain functions: the output name,
// the video codec a picture size needs, the frame rate the output carries and
// the sound format. docs/encoder.md explains each choice.
#include <cstdint>
#include <string>
#include <string_view>

namespace encoder {

struct Rate {
    int num = 0;
    int den = 1;
    double Value() const { return den ? static_cast<double>(num) / den : 0.0; }
    friend bool operator==(const Rate&, const Rate&) = default;
};

enum class VideoCodec { Mpeg1, Mpeg2, None };

// The output beside the input: the same folder and base name with ".mpg".
// The last extension of the file name (not of a folder) is replaced; a name
// without one gets ".mpg" added. A name that already ends in ".mpg" (in any
// case) maps to itself, which the caller must refuse.
std::string OutputPathFor(std::string_view inputPath);

// MPEG-1 up to 4095 x 4095, MPEG-2 up to 16383 x 16383 (its size fields are
// wider), None beyond or for an empty picture.
VideoCodec VideoCodecFor(int width, int height);

// The frame rate of the output: the nearest of the eight rates the MPEG video
// syntax carries, which is the source's own when it is one of them (2997/100
// lands on 30000/1001); a tie goes to the higher rate.
// An unknown source rate (0 or negative) gives 25.
Rate OutputFrameRate(Rate source);

// The video buffer model: the most bits a second the stream may carry and
// the decoder buffer it fills. The constant quantiser holds while pictures
// fit; a picture that would empty the buffer is coded coarser. The rate
// grows with the pixels a second (three bits a pixel, at least 4 Mbit/s);
// the buffer holds half a second of it, at most the largest that the MPEG-1
// sequence header can declare (1023 units of 16 kbit).
struct VideoRateLimits {
    std::int64_t maxBitRate = 0;
    int bufferBits = 0;
};
VideoRateLimits OutputVideoRate(int width, int height, Rate frameRate);

// MP2 sound: the source rate when it is 32, 44.1 or 48 kHz, otherwise the
// smallest of those above it (48 kHz above 48 kHz).
int OutputSampleRate(int sourceRate);
// One channel stays one; two or more become two.
int OutputChannels(int sourceChannels);
// MP2 bit rate for the channel count: 64 kbit/s per channel.
int OutputAudioBitRate(int channels);

}  // namespace encoder
