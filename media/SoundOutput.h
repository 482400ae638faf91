#pragma once
// Sound played through ALSA's "default" output (which desktop sound servers
// serve), 16-bit interleaved at the rate and channel count the device agreed
// to. It is also the playback clock: the time of the sample being heard is
// the samples written less the device's delay (snd_pcm_delay).
//
// Thread: the playback thread only.
#include <cstdint>
#include <string>

struct _snd_pcm;

namespace media {

class SoundOutput {
public:
    SoundOutput() = default;
    ~SoundOutput();  // drops what is queued and closes the device
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Opens the device asking for rate and channels (1 or 2); the device may
    // choose others (Rate(), Channels()). False when there is no device or it
    // takes no 16-bit sound; the movie then plays without sound.
    bool Open(const std::string& device, int rate, int channels);
    int Rate() const { return m_rate; }
    int Channels() const { return m_channels; }

    // Writes as many of `frames` sample frames as the device has room for
    // now, without waiting; returns how many it took (0 when full). A device
    // that ran dry is restarted. -1 when the device failed for good.
    long Write(const std::int16_t* samples, long frames);
    // Sample frames written and not yet heard; 0 when the device is idle.
    long Delay();
    // Sample frames heard since Open: written less Delay().
    std::int64_t Played();
    // True while the device plays (false before the first write, after it
    // ran dry and when it failed).
    bool Running();
    // Frames the device buffers at most.
    long BufferFrames() const { return m_bufferFrames; }

private:
    _snd_pcm* m_pcm = nullptr;
    int m_rate = 0;
    int m_channels = 0;
    long m_bufferFrames = 0;
    std::int64_t m_written = 0;
};

}  // namespace media
