#pragma once
// A listening TCP socket: each caller becomes an AsyncSocket handed to the
// accept handler, from the thread's event loop. A non-blocking POSIX socket
// watched by QSocketNotifier. Event-loop thread only; a QCoreApplication
// must exist.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace platform {

class AsyncSocket;

class AsyncListener {
public:
    // Takes ownership of the connected socket.
    using AcceptHandler = std::function<void(std::unique_ptr<AsyncSocket> socket)>;

    AsyncListener();
    ~AsyncListener();
    AsyncListener(const AsyncListener&) = delete;
    AsyncListener& operator=(const AsyncListener&) = delete;

    void OnAccept(AcceptHandler handler) { m_onAccept = std::move(handler); }

    // Listens on a dotted IPv4 address (empty: every address) and port (0:
    // any free port). backlog bounds the callers waiting to be accepted.
    // False when the address is not four dotted numbers or cannot be bound
    // (in use, not ours); the listener then accepts nobody.
    bool Listen(const std::string& address, std::uint16_t port, int backlog = 5);
    // The port listened on; 0 when not listening.
    std::uint16_t Port() const;
    void Close();

private:
    void OnReadable();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    AcceptHandler m_onAccept;
};

}  // namespace platform
