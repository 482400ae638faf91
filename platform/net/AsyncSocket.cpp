#include "platform/net/AsyncSocket.h"

#include <arpa/inet.h>

#include <QHostAddress>
#include <QTcpSocket>

namespace platform {

namespace {

// Four dotted decimal numbers only (inet_pton is strict where Qt also takes
// "1.2.3"): other forms of address are not part of the protocol.
bool ParseIPv4(const std::string& text, QHostAddress& out) {
    in_addr raw {};
    if (::inet_pton(AF_INET, text.c_str(), &raw) != 1) return false;
    out = QHostAddress(ntohl(raw.s_addr));
    return true;
}

std::string Dotted(const QHostAddress& address) {
    if (address.isNull()) return {};
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);  // also unwraps ::ffff:a.b.c.d
    return ok ? QHostAddress(v4).toString().toStdString() : address.toString().toStdString();
}

}  // namespace

AsyncSocket::AsyncSocket() : m_socket(std::make_unique<QTcpSocket>()) { Wire(); }

AsyncSocket::AsyncSocket(std::unique_ptr<QTcpSocket> socket) : m_socket(std::move(socket)) {
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    Wire();
}

AsyncSocket::~AsyncSocket() {
    *m_alive = false;
    m_socket->disconnect();
    if (m_closedByUs && m_socket->state() == QAbstractSocket::ClosingState) {
        // Closed with bytes still queued (a last answer): the Qt socket lives
        // on by itself until they are out, then goes.
        QTcpSocket* lingering = m_socket.release();
        QObject::connect(lingering, &QTcpSocket::disconnected, lingering, &QObject::deleteLater);
        QObject::connect(lingering, &QTcpSocket::errorOccurred, lingering, &QObject::deleteLater);
        return;
    }
    m_socket->abort();
    // Destroyed from one of its own handlers: the Qt socket is still inside
    // its signal, so it goes once control is back in the event loop.
    if (*m_inHandler > 0) m_socket.release()->deleteLater();
}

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

void AsyncSocket::Wire() {
    QObject::connect(m_socket.get(), &QTcpSocket::readyRead, [this] {
        HandlerScope scope(m_inHandler);
        ReadAll();
    });
    QObject::connect(m_socket.get(), &QTcpSocket::connected, [this] {
        HandlerScope scope(m_inHandler);
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (m_onConnect) m_onConnect();
    });
    QObject::connect(m_socket.get(), &QTcpSocket::disconnected, [this] {
        HandlerScope scope(m_inHandler);
        Ended();
    });
    QObject::connect(m_socket.get(), &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError) {
        HandlerScope scope(m_inHandler);
        // Bytes that came before a reset are still handed over first.
        if (m_socket->state() != QAbstractSocket::ConnectedState) Ended();
    });
}

void AsyncSocket::ReadAll() {
    const std::weak_ptr<bool> alive = m_alive;
    char buffer[kReadSize];
    while (!m_closedByUs && m_socket->bytesAvailable() > 0) {
        const qint64 got = m_socket->read(buffer, sizeof buffer);
        if (got <= 0) return;
        if (m_onReceive) m_onReceive(reinterpret_cast<const std::uint8_t*>(buffer), static_cast<std::size_t>(got));
        if (alive.expired() || !*alive.lock() || m_closedByUs) return;
    }
}

void AsyncSocket::Ended() {
    if (m_ended || m_closedByUs) return;
    m_ended = true;
    if (m_socket->bytesAvailable() > 0) {
        const std::weak_ptr<bool> alive = m_alive;
        ReadAll();
        if (alive.expired() || m_closedByUs) return;
    }
    if (m_onClose) m_onClose();
}

bool AsyncSocket::Connect(const std::string& address, std::uint16_t port, const std::string& localAddress) {
    QHostAddress peer;
    if (!ParseIPv4(address, peer)) return false;
    if (!localAddress.empty()) {
        QHostAddress local;
        if (!ParseIPv4(localAddress, local) || !m_socket->bind(local, 0)) return false;
    }
    m_socket->connectToHost(peer, port);
    return true;
}

void AsyncSocket::Send(const std::uint8_t* data, std::size_t size) {
    if (m_socket->state() != QAbstractSocket::ConnectedState) return;
    m_socket->write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    m_socket->flush();
}

void AsyncSocket::Close() {
    m_closedByUs = true;
    // Bytes already queued (a last answer) still go out before the connection ends.
    m_socket->disconnectFromHost();
}

bool AsyncSocket::IsConnected() const { return m_socket->state() == QAbstractSocket::ConnectedState; }

std::string AsyncSocket::GetPeerName() const { return Dotted(m_socket->peerAddress()); }
std::string AsyncSocket::GetSockName() const { return Dotted(m_socket->localAddress()); }
std::uint16_t AsyncSocket::GetPeerPort() const { return m_socket->peerPort(); }

}  // namespace platform
