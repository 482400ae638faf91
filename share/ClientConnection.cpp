#include "share/ClientConnection.h"

namespace share {

ClientConnection::ClientConnection(ShareOwner& owner, const std::string& picturesFolder)
    : m_owner(owner), m_session(static_cast<ClientHost&>(*this), owner.Traffic(), picturesFolder) {
    m_socket.OnReceive([this](const std::uint8_t* data, std::size_t size) { OnBytes(data, size); });
    m_socket.OnConnect([this] { m_connected = true; });
    m_socket.OnClose([this] {
        if (!m_connected) m_owner.ConnectFailed(m_address);
        MarkEnded();
    });
}

ClientConnection::~ClientConnection() = default;

bool ClientConnection::Connect(const std::string& address, std::uint16_t port, const std::string& localAddress) {
    m_address = address;
    return m_socket.Connect(address, port, localAddress);
}

void ClientConnection::OnBytes(const std::uint8_t* data, std::size_t size) {
    ++m_busy;
    if (!m_session.Receive(data, size)) {
        m_socket.Close();
        m_ended = true;
    }
    --m_busy;
    if (m_ended) m_owner.ConnectionEnded();
}

void ClientConnection::MarkEnded() {
    m_ended = true;
    m_owner.ConnectionEnded();
}

}  // namespace share
