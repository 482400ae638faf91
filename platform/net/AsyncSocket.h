#pragma once
// An asynchronous TCP stream socket in the manner of the window system's
// asynchronous sockets: what happens on the connection (bytes to read, the
// connection made, the connection closed) is told through handlers called
// from the thread's event loop, and nothing waits on the peer but the one
// bounded read described below.
//
// Built on a POSIX socket watched by QSocketNotifier: a chunk of the
// lock-step protocol then costs one read and one write, with no copy through
// another buffer. The connect is non-blocking. Once connected, the socket is
// in blocking mode with a receive time-out of kAnswerWait, and every send
// and read passes MSG_DONTWAIT except the read that awaits an answer (a read
// with a time-out costs less than a poll with one).
//
// Sends never wait and are never partial: what the system does not take at
// once is kept and written as the peer makes room. Small packets go out at
// once (no Nagle delay), since the programs talk in lock-step.
//
// A lock-step exchange (a receive handler sends, the peer answers at once) is
// kept out of the event loop while the answers come quickly: after a receive
// whose handler sent something, the socket reads again and blocks the thread
// for up to kAnswerWait (rounded up to the system's clock tick) for the
// answer. On loopback and fast networks the answer comes within tens of
// microseconds, and each exchange saves a round through the event loop. The
// thread's other work waits at most kAnswerBudget per notification (plus the
// one read under way), and a socket whose answer does not come in time is not
// waited for again for kSlowAnswerSkip receives (a slow network, or a peer
// with nothing to say).
//
// Output a peer does not read is bounded: while kQueueLimit bytes or more are
// kept for the peer, the socket reads nothing more from it (its requests wait
// in the system's buffers, and then in the peer's); reading resumes, after
// OnDrained, once the kept bytes fall below half of that.
//
// Handlers may close the socket or destroy this object; the socket notices and
// stops calling. Event-loop thread only; a QCoreApplication must exist.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

namespace platform {

class AsyncSocket {
public:
    using ReceiveHandler = std::function<void(const std::uint8_t* data, std::size_t size)>;
    using EventHandler = std::function<void()>;

    // Bytes per receive notification: at most this many are handed over at once.
    static constexpr std::size_t kReadSize = 8192;
    // How long a lock-step answer is waited for outside the event loop (see above).
    static constexpr std::chrono::microseconds kAnswerWait{1000};
    static constexpr std::chrono::microseconds kAnswerBudget{2000};
    static constexpr int kSlowAnswerSkip = 64;
    // Kept bytes at which reading stops (see above): sixteen 8 KiB chunks.
    static constexpr std::size_t kQueueLimit = 128 * 1024;

    AsyncSocket();
    // Ends the connection at once. Bytes the peer has not made room for by
    // then are dropped.
    ~AsyncSocket();
    AsyncSocket(const AsyncSocket&) = delete;
    AsyncSocket& operator=(const AsyncSocket&) = delete;

    // Bytes arrived; called once per read of at most kReadSize bytes.
    void OnReceive(ReceiveHandler handler) { m_onReceive = std::move(handler); }
    // The connection is made (outgoing sockets).
    void OnConnect(EventHandler handler) { m_onConnect = std::move(handler); }
    // The connection ended: closed by the peer, reset, or a connect that failed.
    // Not called after Close().
    void OnClose(EventHandler handler) { m_onClose = std::move(handler); }
    // Kept bytes that had reached kQueueLimit fell below half of it; called
    // before reading resumes, so the handler may send first.
    void OnDrained(EventHandler handler) { m_onDrained = std::move(handler); }

    // Starts connecting to a dotted IPv4 address. localAddress, when not
    // empty, is the address to send from (any port). False at once for an
    // address that is not four dotted numbers, a local address that cannot be
    // bound, or a socket that is already in use; otherwise the connection is
    // under way and OnConnect or OnClose tells how it went.
    bool Connect(const std::string& address, std::uint16_t port, const std::string& localAddress = {});

    // Sends the whole block, keeping what the system cannot take yet; dropped
    // when the socket is not connected.
    void Send(const std::uint8_t* data, std::size_t size);
    // Ends the connection: what was kept is still sent, nothing more is
    // received and no handler is called again.
    void Close();
    bool IsConnected() const { return m_state == State::Connected; }
    // Bytes sent but not yet taken by the system, and whether they reached kQueueLimit.
    std::size_t Queued() const { return m_pending.size(); }
    bool QueueFull() const { return m_pending.size() >= kQueueLimit; }

    // Dotted addresses and ports of the two ends; empty / 0 when unknown.
    std::string GetPeerName() const;
    std::string GetSockName() const;
    std::uint16_t GetPeerPort() const;

private:
    friend class AsyncListener;
    enum class State { Idle, Connecting, Connected, Closing, Closed };
    class HandlerScope;

    // Takes a connected socket (accepted by AsyncListener).
    explicit AsyncSocket(int connectedFd);
    void Watch();
    void OnReadable();
    // After a handler sent something: whether to wait for the answer (not
    // after a late one, not with bytes queued, not past the budget).
    bool AwaitAnswer(std::chrono::steady_clock::time_point start);
    void OnWritable();
    bool Flush();  // false when the connection broke
    void Ended();
    void Release();

    int m_fd = -1;
    State m_state = State::Idle;
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    std::vector<std::uint8_t> m_pending;  // bytes the system has not taken yet
    std::uint64_t m_sends = 0;            // Send calls so far
    int m_slowAnswers = 0;                // receives left before answers are awaited again
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::shared_ptr<int> m_inHandler = std::make_shared<int>(0);  // handler calls under way
    ReceiveHandler m_onReceive;
    EventHandler m_onConnect;
    EventHandler m_onClose;
    EventHandler m_onDrained;
    bool m_readPaused = false;  // kept bytes reached kQueueLimit; no reads until they drain
};

}  // namespace platform
