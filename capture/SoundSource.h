#pragma once
// A sound input for recordings: 16-bit signed mono samples at kSampleRate.
#include <atomic>
#include <cstdint>
#include <vector>

namespace capture {

class SoundSource {
public:
    static constexpr int kSampleRate = 44100;

    virtual ~SoundSource() = default;
    // Opens the input; false when it cannot be used. Caller thread.
    virtual bool Open() = 0;
    // Waits for the next block of samples (sound thread). False: the input
    // is gone or broken and will deliver no more.
    virtual bool Read(std::vector<std::int16_t>& samples) = 0;
};

}  // namespace capture
