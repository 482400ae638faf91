#pragma once
// Decoded sound to what the output device takes: libswresample converts the
// sample format, rate and channel layout to 16-bit interleaved at the
// device's rate and channels; then the volume and balance are applied.
//
// Thread: one thread at a time per object (the playback thread).
#include <cstdint>
#include <vector>

#include "ffmpeg/FfmpegHandles.h"

namespace media {

class SoundConverter {
public:
    // rate and channels: the device's.
    SoundConverter(int rate, int channels) : m_rate(rate), m_channels(channels) {}
    ~SoundConverter() { av_channel_layout_uninit(&m_inLayout); }
    SoundConverter(const SoundConverter&) = delete;
    SoundConverter& operator=(const SoundConverter&) = delete;

    // Appends frame's sound, converted, to out. False when the frame's
    // layout cannot be converted (the frame is then left out).
    bool Convert(const AVFrame* frame, std::vector<std::int16_t>& out);
    // Applies volume 0..100 (50 the recorded level: gain volume / 50,
    // clipped) and balance -100 (left only) .. 100 (right only) to frames
    // sample frames of converted sound.
    void Gain(std::int16_t* samples, long frames, int volume, int balance) const;

private:

    int m_rate;
    int m_channels;
    ffmpeg::ResamplePtr m_resample;
    // What m_resample was made for.
    int m_inFormat = -1;
    int m_inRate = 0;
    AVChannelLayout m_inLayout{};
};

}  // namespace media
