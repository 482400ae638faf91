/*
 * Synthesises a sine tone block by block. Open fixes the start time and clears the sample count;
 * Read derives both its wake-up time and the phase of the wave from them, so Open comes first.
 */
#include "capture/TestTone.h"

#include <cmath>
#include <numbers>
#include <thread>

namespace capture {
namespace {

constexpr int kBlock = SoundSource::kSampleRate / 50;  // 20 ms
constexpr double kFrequency = 440.0;
constexpr double kAmplitude = 8000.0;

}  // namespace

bool TestTone::Open() {
    m_start = std::chrono::steady_clock::now();
    m_sent = 0;
    return true;
}

bool TestTone::Read(std::vector<std::int16_t>& samples) {
    // A block is ready once its last sample's time has come.
    const auto due = m_start + std::chrono::microseconds((m_sent + kBlock) * 1000000 / kSampleRate);
    // Due times count from the start, not from the previous block, so late wake-ups do not add up;
    // a reader that fell behind gets blocks without waiting until it has caught up.
    std::this_thread::sleep_until(due);
    samples.resize(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        const double t = static_cast<double>(m_sent + i) / kSampleRate;
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(kAmplitude * std::sin(2.0 * std::numbers::pi * kFrequency * t));
    }
    m_sent += kBlock;
    return true;
}

}  // namespace capture
