#include "platform/net/AsyncSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>

namespace platform {

namespace {

// Four dotted decimal numbers only: other forms of address are not part of the protocol.
bool ParseIPv4(const std::string& text, std::uint16_t port, sockaddr_in& out) {
    out = sockaddr_in{};
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    return ::inet_pton(AF_INET, text.c_str(), &out.sin_addr) == 1;
}

void NoDelay(int fd) {
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// A connected socket is left in blocking mode with a receive time-out of
// kAnswerWait: every call passes MSG_DONTWAIT but the read that awaits a
// lock-step answer. A read that waits with a time-out costs less than a poll
// with one, which arms a high-resolution timer on every call.
void PrepareConnected(int fd) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(AsyncSocket::kAnswerWait).count();
    timeval wait{};
    wait.tv_sec = static_cast<time_t>(us / 1000000);
    wait.tv_usec = static_cast<suseconds_t>(us % 1000000);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

std::string Dotted(const sockaddr_in& addr) {
    char text[INET_ADDRSTRLEN] = {};
    return ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text) ? text : "";
}

// Notifiers whose own signal is running go once control is back in the event loop.
void Drop(std::unique_ptr<QSocketNotifier>& notifier, bool inHandler) {
    if (!notifier) return;
    notifier->setEnabled(false);
    notifier->disconnect();
    if (inHandler) {
        notifier.release()->deleteLater();
    } else {
        notifier.reset();
    }
}

}  // namespace

// Counts handler calls under way for as long as it lives.
class AsyncSocket::HandlerScope {
public:
    explicit HandlerScope(const std::shared_ptr<int>& depth) : m_depth(depth) { ++*m_depth; }
    ~HandlerScope() { --*m_depth; }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    std::shared_ptr<int> m_depth;  // shared: the socket may be gone when the scope ends
};

AsyncSocket::AsyncSocket() = default;

AsyncSocket::AsyncSocket(int connectedFd) : m_fd(connectedFd), m_state(State::Connected) {
    NoDelay(m_fd);
    PrepareConnected(m_fd);
    Watch();
}

AsyncSocket::~AsyncSocket() {
    *m_alive = false;
    Release();
}

void AsyncSocket::Release() {
    const bool inHandler = *m_inHandler > 0;
    Drop(m_readNotifier, inHandler);
    Drop(m_writeNotifier, inHandler);
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_pending.clear();
}

void AsyncSocket::Watch() {
    m_readNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_readNotifier.get(), &QSocketNotifier::activated, [this] {
        HandlerScope scope(m_inHandler);
        OnReadable();
    });
    m_writeNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Write);
    m_writeNotifier->setEnabled(m_state == State::Connecting || !m_pending.empty());
    QObject::connect(m_writeNotifier.get(), &QSocketNotifier::activated, [this] {
        HandlerScope scope(m_inHandler);
        OnWritable();
    });
}

bool AsyncSocket::Connect(const std::string& address, std::uint16_t port, const std::string& localAddress) {
    if (m_state != State::Idle) return false;
    sockaddr_in peer{}, local{};
    if (!ParseIPv4(address, port, peer)) return false;
    if (!localAddress.empty() && !ParseIPv4(localAddress, 0, local)) return false;
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return false;
    if (!localAddress.empty() && ::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        Release();
        return false;
    }
    NoDelay(m_fd);
    // Whatever connect says at once (under way, made, or refused), the socket
    // turns writable and OnWritable reads the outcome from SO_ERROR: a
    // refusal reaches OnClose like a later failure.
    ::connect(m_fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
    m_state = State::Connecting;
    Watch();
    return true;
}

void AsyncSocket::OnWritable() {
    if (m_state == State::Connecting) {
        int error = 0;
        socklen_t len = sizeof error;
        ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &len);
        if (error != 0) return Ended();
        m_state = State::Connected;
        PrepareConnected(m_fd);
        m_writeNotifier->setEnabled(!m_pending.empty());
        if (m_onConnect) m_onConnect();
        return;
    }
    if (!Flush()) return Ended();
    if (m_state == State::Closing && m_pending.empty()) {
        m_state = State::Closed;
        Release();
        return;
    }
    if (m_readPaused && m_state == State::Connected && m_pending.size() < kQueueLimit / 2) {
        m_readPaused = false;
        const std::shared_ptr<bool> alive = m_alive;  // the handler may destroy this object
        if (m_onDrained) m_onDrained();
        if (!*alive || m_state != State::Connected) return;
        // The handler may have filled the queue again.
        if (m_pending.size() >= kQueueLimit) {
            m_readPaused = true;
            return;
        }
        if (m_readNotifier) m_readNotifier->setEnabled(true);
        if (m_writeNotifier) m_writeNotifier->setEnabled(!m_pending.empty());
    }
}

bool AsyncSocket::Flush() {
    std::size_t done = 0;
    while (done < m_pending.size()) {
        const ssize_t n = ::send(m_fd, m_pending.data() + done, m_pending.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(done));
    // While reading is paused the write notification also brings the resume
    // (OnWritable), even once nothing is kept.
    if (m_writeNotifier) m_writeNotifier->setEnabled(!m_pending.empty() || m_readPaused);
    return true;
}

void AsyncSocket::Send(const std::uint8_t* data, std::size_t size) {
    if (m_state != State::Connected || size == 0) return;
    ++m_sends;
    if (m_pending.empty()) {
        // Nothing queued: straight from the caller's block, keeping only what
        // the system does not take.
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::send(m_fd, data + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) break;
                return;  // a broken connection shows at the next read as its end
            }
            done += static_cast<std::size_t>(n);
        }
        if (done == size) return;
        data += done;
        size -= done;
    }
    m_pending.insert(m_pending.end(), data, data + size);
    if (!Flush()) {
        // A broken connection shows at the next read as its end.
        m_pending.clear();
    }
    if (m_pending.size() >= kQueueLimit) m_readPaused = true;
}

void AsyncSocket::OnReadable() {
    if (m_state != State::Connected) {
        if (m_state == State::Closing && m_readNotifier) m_readNotifier->setEnabled(false);
        return;
    }
    if (m_readPaused) {
        // Bytes kept for a peer that does not read: its requests wait (see OnWritable).
        if (m_readNotifier) m_readNotifier->setEnabled(false);
        return;
    }
    const std::shared_ptr<bool> alive = m_alive;  // a handler may destroy this object
    const auto start = std::chrono::steady_clock::now();
    int flags = MSG_DONTWAIT;
    for (;;) {
        // One read per answer: the notifier is level-triggered, so bytes left
        // waiting bring the next notification at once, and a lock-step peer
        // (whose answers fill the buffer exactly) costs no second read that
        // finds nothing.
        std::uint8_t buffer[kReadSize];
        ssize_t n = 0;
        do {
            n = ::recv(m_fd, buffer, sizeof buffer, flags);
        } while (n < 0 && errno == EINTR);
        if (n == 0) return Ended();
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK) return Ended();
            if (flags == 0) m_slowAnswers = kSlowAnswerSkip;  // the awaited answer did not come in time
            return;
        }
        const std::uint64_t sendsBefore = m_sends;
        if (m_onReceive) m_onReceive(buffer, static_cast<std::size_t>(n));
        if (!*alive || m_state != State::Connected || m_sends == sendsBefore || !AwaitAnswer(start)) return;
        flags = 0;  // a read that waits, up to the receive time-out
    }
}

bool AsyncSocket::AwaitAnswer(std::chrono::steady_clock::time_point start) {
    if (m_slowAnswers > 0) {
        --m_slowAnswers;
        return false;
    }
    // Bytes still queued need the event loop's write notifications first.
    return m_pending.empty() && std::chrono::steady_clock::now() - start < kAnswerBudget;
}

void AsyncSocket::Ended() {
    if (m_state == State::Closed || m_state == State::Closing) return;
    m_state = State::Closed;
    Release();
    if (m_onClose) m_onClose();
}

void AsyncSocket::Close() {
    if (m_state == State::Connected && !m_pending.empty()) {
        m_state = State::Closing;
        if (m_readNotifier) m_readNotifier->setEnabled(false);
        ::shutdown(m_fd, SHUT_RD);
        return;
    }
    m_state = State::Closed;
    Release();
}

std::string AsyncSocket::GetPeerName() const {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (m_fd < 0 || ::getpeername(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return {};
    return Dotted(addr);
}

std::string AsyncSocket::GetSockName() const {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (m_fd < 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return {};
    return Dotted(addr);
}

std::uint16_t AsyncSocket::GetPeerPort() const {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (m_fd < 0 || ::getpeername(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
    return ntohs(addr.sin_port);
}

}  // namespace platform
