#pragma once
// The test sound source: a soft 440 Hz tone, paced by the clock like a real input.
#include <chrono>
#include <cstdint>

#include "capture/SoundSource.h"

namespace capture {

class TestTone final : public SoundSource {
public:
    static constexpr const char* kName = "Kivo Test Sound";

    bool Open() override;
    bool Read(std::vector<std::int16_t>& samples) override;

private:
    std::chrono::steady_clock::time_point m_start;
    std::int64_t m_sent = 0;  // samples handed out so far
};

}  // namespace capture
