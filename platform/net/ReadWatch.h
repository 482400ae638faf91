#pragma once
// Calls a handler from the thread's event loop whenever a descriptor is
// readable: the way a program's loop hears of a notice descriptor (a file
// change watch, an eventfd) in the manner the sockets hear of bytes.
// Level-triggered: a handler that leaves the descriptor readable is called
// again. Event-loop thread only; a QCoreApplication must exist.
#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

class ReadWatch {
public:
    // Watches fd, which stays the caller's and must outlive the watch;
    // nothing is watched for a negative fd. The handler may not destroy the
    // watch.
    ReadWatch(int fd, std::function<void()> handler);
    ~ReadWatch();
    ReadWatch(const ReadWatch&) = delete;
    ReadWatch& operator=(const ReadWatch&) = delete;

    bool Active() const { return m_notifier != nullptr; }

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace platform
