#pragma once
// Test movies made on the spot with the FFmpeg libraries, and a reader that
// decodes a movie back to count what it holds.
#include <string>

namespace encoder::test {

struct AviRecipe {
    int width = 320;
    int height = 240;
    int fpsNum = 30;
    int fpsDen = 1;
    int frames = 90;
    int sampleRate = 22050;  // 0: no sound
    int channels = 1;
    bool raw = false;        // uncompressed BGR pictures instead of MJPEG
    int declaredWidth = 0;   // non-zero: a header that lies about the picture size
    int declaredHeight = 0;
};

// Writes an AVI with moving pictures and a 440 Hz tone; false on failure.
bool MakeAvi(const std::string& path, const AviRecipe& recipe);

struct MovieFacts {
    bool opened = false;
    std::string format;        // demuxer name
    std::string videoCodec;    // "mpeg1video", "mpeg2video", ...
    int width = 0;
    int height = 0;
    double frameRate = 0;
    int videoFrames = 0;       // decoded
    std::string audioCodec;    // empty without sound
    int sampleRate = 0;
    int channels = 0;
    long audioSamples = 0;     // decoded, per channel
    double audioRms = 0;       // of all decoded samples, full scale 1.0
};

MovieFacts ReadMovie(const std::string& path);

}  // namespace encoder::test
