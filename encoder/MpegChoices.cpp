/*
 * Works out the output's name and format from the properties of the source, with no state between
 * calls. MpegWriter::Open asks for the codec first, then passes the size and the chosen frame rate
 * to OutputVideoRate, and takes the sound settings from the last three functions. Unusable input
 * gets a fallback value or VideoCodec::None, not an error.
 */
#include "MpegChoices.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace encoder {
namespace {

// Must stay in ascending order: OutputFrameRate relies on it to settle ties.
constexpr std::array<Rate, 8> kCarriedRates{{
    {24000, 1001}, {24, 1}, {25, 1}, {30000, 1001}, {30, 1}, {50, 1}, {60000, 1001}, {60, 1}}};

constexpr int kMpeg1MaxSide = 4095;
constexpr int kMpeg2MaxSide = 16383;

bool IsSeparator(char c) { return c == '/'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string OutputPathFor(std::string_view inputPath) {
    std::size_t nameStart = inputPath.size();
    while (nameStart > 0 && !IsSeparator(inputPath[nameStart - 1])) --nameStart;
    const std::string_view name = inputPath.substr(nameStart);
    // A leading dot starts a hidden name, not an extension.
    const std::size_t dot = name.rfind('.');
    // For "/a/clip.avi" nameStart is 3 and baseLength 4, giving "/a/clip.mpg"; ".avi" keeps its
    // whole name and becomes ".avi.mpg".
    const std::size_t baseLength = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
    if (baseLength != name.size()) {
        const std::string_view ext = name.substr(baseLength);
        // The size of 4 counts the dot, so ".mpeg" does not match and is replaced.
        if (ext.size() == 4 && Lower(ext[1]) == 'm' && Lower(ext[2]) == 'p' && Lower(ext[3]) == 'g') {
            return std::string(inputPath);
        }
    }
    return std::string(inputPath.substr(0, nameStart + baseLength)) + ".mpg";
}

VideoCodec VideoCodecFor(int width, int height) {
    if (width <= 0 || height <= 0) return VideoCodec::None;
    if (width <= kMpeg1MaxSide && height <= kMpeg1MaxSide) return VideoCodec::Mpeg1;
    if (width <= kMpeg2MaxSide && height <= kMpeg2MaxSide) return VideoCodec::Mpeg2;
    return VideoCodec::None;
}

Rate OutputFrameRate(Rate source) {
    if (source.num <= 0 || source.den <= 0) return {25, 1};
    const double wanted = source.Value();
    Rate best = kCarriedRates.front();
    double bestDistance = INFINITY;
    for (const Rate& rate : kCarriedRates) {
        const double distance = std::fabs(rate.Value() - wanted);
        // A source of 40 is 10 away from both 30 and 50; the equal distance replaces the earlier
        // match, so 50 wins.
        if (distance <= bestDistance) {  // ascending table: ties go up
            best = rate;
            bestDistance = distance;
        }
    }
    return best;
}

// 640 x 480 at 25 gives 23,040,000 bit/s and a buffer of 11,520,000 bits. 160 x 120 at 25 needs
// just 1,440,000, so the floor of 4,000,000 applies, with a buffer of 2,000,000. The buffer is
// capped at 16,760,832 bits before the cast, so it fits an int.
VideoRateLimits OutputVideoRate(int width, int height, Rate frameRate) {
    constexpr std::int64_t kBitsPerPixel = 3;
    constexpr std::int64_t kMinRate = 4'000'000;
    constexpr std::int64_t kMaxBuffer = 1023 * 16384;
    const double pixelsPerSecond = static_cast<double>(width) * height * frameRate.Value();
    const std::int64_t rate = std::max(kMinRate, static_cast<std::int64_t>(pixelsPerSecond * kBitsPerPixel));
    return {rate, static_cast<int>(std::min(kMaxBuffer, rate / 2))};
}

// 22050 becomes 32000 and 96000 becomes 48000; zero or a negative rate gives 32000.
int OutputSampleRate(int sourceRate) {
    for (int rate : {32000, 44100, 48000}) {
        if (sourceRate <= rate) return rate;
    }
    return 48000;
}

int OutputChannels(int sourceChannels) { return sourceChannels <= 1 ? 1 : 2; }

int OutputAudioBitRate(int channels) { return 64000 * channels; }

}  // namespace encoder
