#pragma once
// The process-wide queue through which tests hand the test camera chosen
// frames, and pull its plug. Any thread.
#include <deque>
#include <mutex>
#include <optional>

#include "capture/Frame.h"

namespace capture {

class TestFrameFeed {
public:
    static TestFrameFeed& Get();

    // Queues a frame (bottom-up BGR, exactly width × height × 3 bytes; others
    // are refused with false). The running test camera takes queued frames in
    // order, one per frame period, and shows each byte for byte until the
    // next one is taken: after a frame has been taken, every grab returns it.
    // A frame of another size than the camera's is not shown (the camera
    // draws its own picture meanwhile).
    bool Push(Frame frame);
    // The frame to show now into `frame`: the oldest queued one, which then
    // becomes the shown one, or else the shown one again. False when nothing
    // was fed since the last Clear. Called by the test camera.
    bool Next(Frame& frame);
    // Makes the running test camera behave as an unplugged device: its next
    // read reports the device lost. Cleared when taken.
    void Unplug();
    bool TakeUnplug();
    // Drops queued frames, the shown frame and a pending unplug: the test
    // camera goes back to its own picture.
    void Clear();
    std::size_t Pending() const;

private:
    TestFrameFeed() = default;
    mutable std::mutex m_mutex;
    std::deque<Frame> m_frames;
    std::optional<Frame> m_shown;
    bool m_unplug = false;
};

}  // namespace capture
