/*
 * Captures mono 16-bit sound through one ALSA handle. A caller constructs with a device name, such
 * as the one found by the probe, then opens and reads block after block. The handle is null
 * whenever no device is open, and reading and destruction both go by that.
 */
#include "capture/AlsaSound.h"

#include <alsa/asoundlib.h>

namespace capture {
namespace {

constexpr snd_pcm_uframes_t kBlockFrames = 1024;
constexpr unsigned kLatencyUs = 200000;

// Keeps ALSA's own complaints (no sound card, no configuration) off stderr.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::optional<std::string> AlsaSound::FindDefaultInput() {
    snd_lib_error_set_handler(Quiet);
    void** hints = nullptr;
    bool listed = false;
    if (snd_device_name_hint(-1, "pcm", &hints) == 0) {
        for (void** hint = hints; *hint; ++hint) {
            char* name = snd_device_name_get_hint(*hint, "NAME");
            char* io = snd_device_name_get_hint(*hint, "IOID");
            // No IOID means the device does both directions.
            if (name && (!io || std::string(io) == "Input")) listed = true;
            free(name);
            free(io);
        }
        snd_device_name_free_hint(hints);
    }
    if (!listed) return std::nullopt;
    snd_pcm_t* pcm = nullptr;
    // Non-blocking, so a device in use by another program fails at once instead of holding up the
    // probe.
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) < 0) return std::nullopt;
    snd_pcm_close(pcm);
    return std::string("default");
}

AlsaSound::AlsaSound(std::string device) : m_device(std::move(device)) {}

AlsaSound::~AlsaSound() {
    if (m_pcm) snd_pcm_close(m_pcm);
}

bool AlsaSound::Open() {
    // The handler is global to the process and is set here too, since Open can run without
    // FindDefaultInput before it.
    snd_lib_error_set_handler(Quiet);
    if (snd_pcm_open(&m_pcm, m_device.c_str(), SND_PCM_STREAM_CAPTURE, 0) < 0) {
        m_pcm = nullptr;
        return false;
    }
    if (snd_pcm_set_params(m_pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate, 1,
                           kLatencyUs) < 0) {
        snd_pcm_close(m_pcm);
        m_pcm = nullptr;
        return false;
    }
    return true;
}

bool AlsaSound::Read(std::vector<std::int16_t>& samples) {
    if (!m_pcm) return false;
    samples.resize(kBlockFrames);
    snd_pcm_sframes_t got = snd_pcm_readi(m_pcm, samples.data(), kBlockFrames);
    // An overrun (-EPIPE) that snd_pcm_recover repairs becomes 0 frames: Read then returns true
    // with an empty block, which callers must accept.
    if (got < 0) got = snd_pcm_recover(m_pcm, static_cast<int>(got), 1) < 0 ? got : 0;
    if (got < 0) return false;  // unplugged or broken
    samples.resize(static_cast<std::size_t>(got));
    return true;
}

}  // namespace capture
