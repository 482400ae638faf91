/*
 * Passes frames from Push through a queue into m_shown, which Next copies out until a newer frame
 * replaces it. One mutex guards the queue, the shown frame and the unplug mark.
 */
#include "capture/TestFrameFeed.h"

#include <utility>

namespace capture {

TestFrameFeed& TestFrameFeed::Get() {
    // Built on the first call; C++ makes this initialisation safe between threads.
    static TestFrameFeed feed;
    return feed;
}

bool TestFrameFeed::Push(Frame frame) {
    if (frame.width < 1 || frame.height < 1 ||
        frame.bgr.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 3)
        return false;
    std::lock_guard lock(m_mutex);
    m_frames.push_back(std::move(frame));
    return true;
}

bool TestFrameFeed::Next(Frame& frame) {
    std::lock_guard lock(m_mutex);
    if (!m_frames.empty()) {
        m_shown = std::move(m_frames.front());
        m_frames.pop_front();
    }
    if (!m_shown) return false;
    frame.width = m_shown->width;
    frame.height = m_shown->height;
    // Copied, not moved, since the same frame may be asked for again. timeUs is left to the
    // caller.
    frame.bgr = m_shown->bgr;
    return true;
}

void TestFrameFeed::Unplug() {
    std::lock_guard lock(m_mutex);
    m_unplug = true;
}

bool TestFrameFeed::TakeUnplug() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_unplug, false);
}

void TestFrameFeed::Clear() {
    std::lock_guard lock(m_mutex);
    m_frames.clear();
    m_shown.reset();
    m_unplug = false;
}

std::size_t TestFrameFeed::Pending() const {
    std::lock_guard lock(m_mutex);
    return m_frames.size();
}

}  // namespace capture
