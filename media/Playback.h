#pragma once
// One run of play, from a frame to a frame, on a thread of its own: reads
// the movie (its own MovieFile), decodes picture and sound, writes the sound
// to the output and hands each picture on when the clock reaches its time.
// Late pictures are dropped, never the sound. Pausing, stopping and seeking
// end the run; the next Play makes a new one.
//
// Thread: constructed, started, stopped and destroyed on one thread (the
// user-interface thread); the sinks are called on the playback thread and
// must not touch windows.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "imaging/Pixels.h"

namespace media {

class FrameIndex;

struct PlaybackStats {
    int shown = 0;           // pictures handed on
    int dropped = 0;         // pictures too late to show
    double worstLate = 0;    // seconds, the latest a shown picture came after its time
    long soundFrames = 0;    // sample frames written to the device
    bool sound = false;      // a sound device played
    int soundRate = 0;       // as the device agreed
    int soundChannels = 0;
};

class Playback {
public:
    struct Sinks {
        // A picture to show (fitted into the view size) and its frame number.
        std::function<void(std::shared_ptr<const imaging::Pixels>, int)> picture;
        // Play reached the last frame of the run.
        std::function<void()> ended;
    };
    struct Settings {
        std::string path;
        std::shared_ptr<const FrameIndex> index;
        int from = 0;
        int to = 0;
        int viewWidth = 320;
        int viewHeight = 240;
        std::string soundDevice = "default";
    };

    Playback(Settings settings, Sinks sinks);
    ~Playback();  // stops and waits for the thread
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    void Start();
    // Ends the run without the ended call; returns once the thread is gone.
    void Stop();

    // The frame last shown (from before the first).
    int Position() const { return m_position.load(); }
    bool Finished() const { return m_finished.load(); }
    // Volume 0..100 (50 the recorded level), balance -100..100; any thread.
    void SetVolume(int volume) { m_volume.store(volume); }
    void SetBalance(int balance) { m_balance.store(balance); }
    // Valid once the thread has ended.
    const PlaybackStats& Stats() const { return m_stats; }

private:
    struct Run;
    void Main();
    bool Wait(double seconds);

    Settings m_settings;
    Sinks m_sinks;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<int> m_position;
    std::atomic<bool> m_finished{false};
    std::atomic<int> m_volume{50};
    std::atomic<int> m_balance{0};
    PlaybackStats m_stats;
};

}  // namespace media
