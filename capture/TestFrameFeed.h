#pragma once
// The process-wide queue through which tests hand the test camera chosen
// frames, and pull its plug. Any thread.
#include <deque>
#include <mutex>

#include "capture/Frame.h"

namespace capture {

class TestFrameFeed {
public:
    static TestFrameFeed& Get();

    // Queues a frame (bottom-up BGR, exactly width × height × 3 bytes; others
    // are refused with false). The running test camera shows queued frames in
    // order, one per frame period, byte for byte; a frame of another size
    // than the camera's current one is dropped when its turn comes.
    bool Push(Frame frame);
    // The next queued frame into `frame`; false when the queue is empty.
    bool Pop(Frame& frame);
    // Makes the running test camera behave as an unplugged device: its next
    // read reports the device lost. Cleared when taken.
    void Unplug();
    bool TakeUnplug();
    // Drops queued frames and a pending unplug.
    void Clear();
    std::size_t Pending() const;

private:
    TestFrameFeed() = default;
    mutable std::mutex m_mutex;
    std::deque<Frame> m_frames;
    bool m_unplug = false;
};

}  // namespace capture
