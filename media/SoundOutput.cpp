#include "media/SoundOutput.h"

#include <alsa/asoundlib.h>

#include <algorithm>

namespace media {
namespace {

// About a fifth of a second buffered: short enough that pausing and seeking
// feel immediate, long enough that a busy machine does not run dry.
constexpr unsigned kBufferUs = 200000;
constexpr unsigned kPeriodUs = 40000;

// Keeps ALSA's complaints (no sound card, no configuration) off stderr.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

SoundOutput::~SoundOutput() {
    if (m_pcm) {
        snd_pcm_drop(m_pcm);
        snd_pcm_close(m_pcm);
    }
}

bool SoundOutput::Open(const std::string& device, int rate, int channels) {
    snd_lib_error_set_handler(Quiet);
    if (snd_pcm_open(&m_pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        m_pcm = nullptr;
        return false;
    }
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    unsigned wantRate = static_cast<unsigned>(rate);
    unsigned wantChannels = static_cast<unsigned>(channels);
    unsigned bufferUs = kBufferUs;
    unsigned periodUs = kPeriodUs;
    snd_pcm_uframes_t bufferFrames = 0;
    const bool ok = snd_pcm_hw_params_any(m_pcm, hw) >= 0 &&
                    snd_pcm_hw_params_set_access(m_pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0 &&
                    snd_pcm_hw_params_set_format(m_pcm, hw, SND_PCM_FORMAT_S16) >= 0 &&
                    snd_pcm_hw_params_set_channels_near(m_pcm, hw, &wantChannels) >= 0 &&
                    snd_pcm_hw_params_set_rate_near(m_pcm, hw, &wantRate, nullptr) >= 0 &&
                    snd_pcm_hw_params_set_buffer_time_near(m_pcm, hw, &bufferUs, nullptr) >= 0 &&
                    snd_pcm_hw_params_set_period_time_near(m_pcm, hw, &periodUs, nullptr) >= 0 &&
                    snd_pcm_hw_params(m_pcm, hw) >= 0 && snd_pcm_hw_params_get_buffer_size(hw, &bufferFrames) >= 0 &&
                    wantChannels >= 1 && wantChannels <= 8 && wantRate >= 4000 && wantRate <= 384000;
    if (!ok) {
        snd_pcm_close(m_pcm);
        m_pcm = nullptr;
        return false;
    }
    // Start playing with the first period written, not when the buffer is
    // full: the picture waits for the sound to start.
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    if (snd_pcm_sw_params_current(m_pcm, sw) >= 0) {
        snd_pcm_sw_params_set_start_threshold(m_pcm, sw, 1);
        snd_pcm_sw_params(m_pcm, sw);
    }
    m_rate = static_cast<int>(wantRate);
    m_channels = static_cast<int>(wantChannels);
    m_bufferFrames = static_cast<long>(bufferFrames);
    m_written = 0;
    return true;
}

long SoundOutput::Write(const std::int16_t* samples, long frames) {
    if (!m_pcm) return -1;
    snd_pcm_sframes_t room = snd_pcm_avail_update(m_pcm);
    if (room < 0) {
        // Ran dry (or the system suspended it): start again; what was not
        // heard in the gap is simply later.
        if (snd_pcm_recover(m_pcm, static_cast<int>(room), 1) < 0) return -1;
        room = snd_pcm_avail_update(m_pcm);
        if (room < 0) return -1;
    }
    const long count = std::min<long>(frames, room);
    if (count <= 0) return 0;
    snd_pcm_sframes_t done = snd_pcm_writei(m_pcm, samples, static_cast<snd_pcm_uframes_t>(count));
    if (done == -EAGAIN) return 0;
    if (done < 0) {
        if (snd_pcm_recover(m_pcm, static_cast<int>(done), 1) < 0) return -1;
        return 0;
    }
    m_written += done;
    if (snd_pcm_state(m_pcm) == SND_PCM_STATE_PREPARED) snd_pcm_start(m_pcm);
    return done;
}

long SoundOutput::Delay() {
    if (!m_pcm) return 0;
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(m_pcm, &delay) < 0 || delay < 0) return 0;
    return std::min<long>(delay, static_cast<long>(m_written));
}

std::int64_t SoundOutput::Played() { return m_written - Delay(); }

bool SoundOutput::Running() { return m_pcm && snd_pcm_state(m_pcm) == SND_PCM_STATE_RUNNING; }

}  // namespace media
