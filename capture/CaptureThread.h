#pragma once
// The thread of one open camera: reads frames from its source and hands
// each to `onFrame`; when the source reports the device lost, calls
// `onLost` once and ends. Both callbacks run on this thread.
#include <atomic>
#include <functional>
#include <thread>

#include "capture/FrameSource.h"

namespace capture {

class CaptureThread {
public:
    using FrameCallback = std::function<void(FramePtr)>;
    using LostCallback = std::function<void()>;

    // Starts reading at once. The source must outlive the thread (Stop or
    // destruction joins it).
    CaptureThread(FrameSource& source, FrameCallback onFrame, LostCallback onLost);
    ~CaptureThread();
    CaptureThread(const CaptureThread&) = delete;
    CaptureThread& operator=(const CaptureThread&) = delete;

    // Asks the thread to end and waits for it (at most one frame period or
    // one device poll). Caller: the thread that made it.
    void Stop();

private:
    void Run();

    FrameSource& m_source;
    FrameCallback m_onFrame;
    LostCallback m_onLost;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace capture
