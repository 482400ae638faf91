#pragma once
// An asynchronous TCP stream socket in the manner of the window system's
// asynchronous sockets: nothing blocks, and what happens on the connection
// (bytes to read, the connection made, the connection closed) is told through
// handlers called from the thread's event loop.
//
// Sends are never partial: Send queues the whole block and the socket writes
// it out as the peer takes it, however long that takes. Small packets go out
// at once (no Nagle delay), since the programs talk in lock-step.
//
// Handlers may close the socket or destroy this object; the socket notices and
// stops calling. User-interface (event-loop) thread only; a QCoreApplication
// must exist.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QTcpSocket;

namespace platform {

class AsyncSocket {
public:
    using ReceiveHandler = std::function<void(const std::uint8_t* data, std::size_t size)>;
    using EventHandler = std::function<void()>;

    // Bytes per receive notification: at most this many are handed over at once.
    static constexpr std::size_t kReadSize = 8192;

    AsyncSocket();
    // Ends the connection at once, except after Close(): bytes still queued
    // then go out first.
    ~AsyncSocket();
    AsyncSocket(const AsyncSocket&) = delete;
    AsyncSocket& operator=(const AsyncSocket&) = delete;

    // Bytes arrived; called once per read of at most kReadSize bytes.
    void OnReceive(ReceiveHandler handler) { m_onReceive = std::move(handler); }
    // The connection is made (outgoing sockets).
    void OnConnect(EventHandler handler) { m_onConnect = std::move(handler); }
    // The connection ended: closed by the peer, reset, or a connect that failed.
    // Not called for Close().
    void OnClose(EventHandler handler) { m_onClose = std::move(handler); }

    // Starts connecting to a dotted IPv4 address. localAddress, when not
    // empty, is the address to send from (any port). False at once for an
    // address that is not dotted IPv4 or a local address that cannot be
    // bound; otherwise the connection is under way and OnConnect or OnClose
    // tells how it went.
    bool Connect(const std::string& address, std::uint16_t port, const std::string& localAddress = {});

    // Queues the whole block for sending; dropped when the socket is not connected.
    void Send(const std::uint8_t* data, std::size_t size);
    // Ends the connection: what was queued is still sent, nothing more is
    // received and no handler is called again.
    void Close();
    bool IsConnected() const;

    // Dotted addresses and ports of the two ends; empty / 0 when unknown.
    std::string GetPeerName() const;
    std::string GetSockName() const;
    std::uint16_t GetPeerPort() const;

private:
    friend class AsyncListener;
    explicit AsyncSocket(std::unique_ptr<QTcpSocket> socket);
    void Wire();
    void ReadAll();
    void Ended();

    class HandlerScope;

    std::unique_ptr<QTcpSocket> m_socket;
    std::shared_ptr<int> m_inHandler = std::make_shared<int>(0);  // handler calls under way
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);  // false once destroyed
    ReceiveHandler m_onReceive;
    EventHandler m_onConnect;
    EventHandler m_onClose;
    bool m_closedByUs = false;
    bool m_ended = false;
};

}  // namespace platform
