#pragma once
// The time of the movie being played, in seconds of its stream time. With
// sound, it is the sound being heard (written less the device's delay), so
// the picture follows the sound; without sound, while the device has run
// dry or stands still, and for a device that takes sound faster than real
// time (a null or file sink), it is the system's steady clock from the start
// of play.
//
// Thread: the playback thread only.
#include <chrono>
#include <cstdint>

namespace media {

class PlayClock {
public:
    using Steady = std::chrono::steady_clock;

    // Play starts now at movie time `start`.
    void Start(double start, Steady::time_point now = Steady::now());
    // The sound starts at movie time `soundStart` and is heard at `rate`
    // sample frames a second.
    void SetSound(double soundStart, int rate);
    // The movie time now. played: sample frames heard so far (ignored
    // without sound); running: whether the device plays.
    double Now(std::int64_t played, bool running, Steady::time_point now = Steady::now());
    // The movie time by the system clock alone.
    double SystemNow(Steady::time_point now = Steady::now()) const;
    // True when the last Now() came from the sound.
    bool FromSound() const { return m_fromSound; }

private:
    double m_start = 0;
    Steady::time_point m_started{};
    double m_anchor = 0;              // movie time at m_anchored
    Steady::time_point m_anchored{};
    double m_soundStart = 0;
    int m_rate = 0;
    bool m_wasRunning = false;
    bool m_fromSound = false;
    std::int64_t m_lastPlayed = -1;
    Steady::time_point m_lastMoved{};
};

}  // namespace media
