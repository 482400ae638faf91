#include "share/ServerConnection.h"

namespace share {

ServerConnection::ServerConnection(ShareOwner& owner, std::unique_ptr<platform::AsyncSocket> socket, int id,
                                   const std::string& picturesFolder)
    : m_owner(owner), m_socket(std::move(socket)), m_id(id),
      m_session(static_cast<ServerHost&>(*this), owner.Traffic(), picturesFolder) {
    m_socket->OnReceive([this](const std::uint8_t* data, std::size_t size) { OnBytes(data, size); });
    m_socket->OnClose([this] { MarkEnded(); });
    m_socket->OnDrained([this] { OnDrained(); });
}

ServerConnection::~ServerConnection() = default;

void ServerConnection::OnBytes(const std::uint8_t* data, std::size_t size) {
    ++m_busy;
    if (!m_session.Receive(data, size)) Close();
    --m_busy;
    if (m_ended) m_owner.ConnectionEnded();
}

void ServerConnection::OnDrained() {
    ++m_busy;
    m_session.Resume();
    --m_busy;
    if (m_ended) m_owner.ConnectionEnded();
}

void ServerConnection::Send(PacketView packet) { m_socket->Send(packet.data(), packet.size()); }

void ServerConnection::Close() {
    m_socket->Close();
    MarkEnded();
}

void ServerConnection::MarkEnded() {
    m_ended = true;
    m_owner.ConnectionEnded();
}

}  // namespace share
