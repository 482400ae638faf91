#include "media/PlayClock.h"

namespace media {
namespace {

// A sound clock this far ahead of the system clock belongs to a sink that
// does not play in real time.
constexpr double kAheadLimit = 0.5;
// A device that plays but whose position stands still this long (a stalled
// sound server) is no clock until it moves again.
constexpr double kStallLimit = 0.3;

double Seconds(PlayClock::Steady::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

void PlayClock::Start(double start, Steady::time_point now) {
    m_start = m_anchor = start;
    m_started = m_anchored = now;
    m_rate = 0;
    m_wasRunning = false;
    m_fromSound = false;
    m_lastPlayed = -1;
    m_lastMoved = now;
}

void PlayClock::SetSound(double soundStart, int rate) {
    m_soundStart = soundStart;
    m_rate = rate;
}

double PlayClock::SystemNow(Steady::time_point now) const { return m_start + Seconds(now - m_started); }

double PlayClock::Now(std::int64_t played, bool running, Steady::time_point now) {
    const double steady = m_anchor + Seconds(now - m_anchored);
    m_fromSound = false;
    if (played != m_lastPlayed) {
        m_lastPlayed = played;
        m_lastMoved = now;
    } else if (Seconds(now - m_lastMoved) > kStallLimit) {
        running = false;
    }
    if (m_rate <= 0 || !running) {
        m_wasRunning = false;
        return steady;
    }
    double sound = m_soundStart + static_cast<double>(played) / m_rate;
    if (!m_wasRunning && sound < steady) {
        // The device starts (again) after running dry: what it plays now is
        // heard now, so the sound clock goes on from here without a jump.
        m_soundStart += steady - sound;
        sound = steady;
    }
    m_wasRunning = true;
    if (sound > SystemNow(now) + kAheadLimit) return steady;
    m_anchor = sound;
    m_anchored = now;
    m_fromSound = true;
    return sound;
}

}  // namespace media
