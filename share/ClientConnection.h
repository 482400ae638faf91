#pragma once
// One outgoing connection of the sharing program: the socket, the client
// side of the protocol on it, and the link to the program's window.
// User-interface thread only.
#include <memory>

#include "platform/net/AsyncSocket.h"
#include "share/ShareOwner.h"
#include "share/protocol/ClientSession.h"

namespace share {

class ClientConnection : private ClientHost {
public:
    // owner outlives the connection; nothing is connected yet.
    ClientConnection(ShareOwner& owner, const std::string& picturesFolder);
    ~ClientConnection() override;

    // Starts connecting to address:port from localAddress (empty: any). False
    // for an address that is not dotted IPv4 or a local address that cannot
    // be used; otherwise the connection is under way.
    bool Connect(const std::string& address, std::uint16_t port, const std::string& localAddress);

    // The server's dotted address, as connected to.
    std::string PeerAddress() const override { return m_address; }
    ClientSession& Session() { return m_session; }
    bool Releasable() const { return m_ended && m_busy == 0; }

private:
    void Send(PacketView packet) override { m_socket.Send(packet.data(), packet.size()); }
    void SendRecord(unsigned dwData, const Bytes& data) override { m_owner.ToEditor(dwData, data); }
    void Log(const std::string& line) override { m_owner.Log(line); }
    std::string LocalAddress() const override { return m_socket.GetSockName(); }
    void OnBytes(const std::uint8_t* data, std::size_t size);
    void MarkEnded();

    ShareOwner& m_owner;
    platform::AsyncSocket m_socket;
    ClientSession m_session;
    std::string m_address;
    bool m_ended = false;
    bool m_connected = false;  // the peer took the connection
    int m_busy = 0;
};

}  // namespace share
