#pragma once
// Writes an AVI file: MJPEG video at the frame size and rate, and 16-bit PCM
// mono sound when asked, through the FFmpeg libraries. Frames and sound
// blocks are queued from the capture and sound threads and written by the
// recorder's own thread, so the live picture never waits for the encoder.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "capture/Frame.h"

namespace capture {

class AviRecorder {
public:
    AviRecorder();
    ~AviRecorder();  // finishes the file when still open
    AviRecorder(const AviRecorder&) = delete;
    AviRecorder& operator=(const AviRecorder&) = delete;

    // Creates `path` (replacing a file of that name) and writes the header,
    // then starts the writing thread. False, with a message in Error() and
    // nothing left open, when the file or the encoders cannot be made.
    // User-interface thread.
    bool Open(const std::string& path, int width, int height, double fps, bool sound);
    // Called once, on the writing thread, when the recording stops by itself:
    // the disk (or the file size limit) has no room for the next packet, or
    // a write failed. What was written stays a complete file once Finish has
    // run. Set before Open.
    void OnStopped(std::function<void()> handler) { m_onStopped = std::move(handler); }
    // Queue a frame / a block of samples; any thread. Frames of another size
    // are ignored. A frame's time decides its frame number; frames missing
    // in between (the camera was late, or the writer fell behind and dropped
    // some rather than hold them without bound) repeat the previous picture.
    void PushVideo(FramePtr frame);
    void PushSound(std::vector<std::int16_t> samples);
    // Writes what is queued, flushes the encoders, writes the index and
    // closes the file. Safe to call twice. User-interface thread. False when
    // the file could not be completed.
    bool Finish();

    // Why Open failed or the recording stopped by itself; read after Finish.
    const std::string& Error() const { return m_error; }
    // Frames encoded so far (repeats not counted).
    std::int64_t FramesWritten() const;

private:
    struct Codecs;
    void Run();

    std::unique_ptr<Codecs> m_codecs;
    std::string m_error;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<FramePtr> m_video;
    std::deque<std::vector<std::int16_t>> m_sound;
    bool m_stop = false;
    bool m_stopped = false;  // stopped by itself: nothing more is queued
    std::function<void()> m_onStopped;
    std::int64_t m_framesWritten = 0;
};

}  // namespace capture
