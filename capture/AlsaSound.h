#pragma once
// Sound input from an ALSA capture device.
#include <optional>
#include <string>

#include "capture/SoundSource.h"

struct _snd_pcm;

namespace capture {

class AlsaSound final : public SoundSource {
public:
    // The default capture device's name when one can be opened for
    // capture, else nullopt. Any thread; opens and closes the device.
    static std::optional<std::string> FindDefaultInput();

    explicit AlsaSound(std::string device);
    ~AlsaSound() override;
    AlsaSound(const AlsaSound&) = delete;
    AlsaSound& operator=(const AlsaSound&) = delete;

    bool Open() override;
    bool Read(std::vector<std::int16_t>& samples) override;

private:
    std::string m_device;
    _snd_pcm* m_pcm = nullptr;
};

}  // namespace capture
