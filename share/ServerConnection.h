#pragma once
// One accepted connection of the sharing program: the socket, the server
// side of the protocol on it, and the link to the program's window.
// User-interface thread only.
#include <memory>

#include "platform/net/AsyncSocket.h"
#include "share/ShareOwner.h"
#include "share/protocol/ServerSession.h"

namespace share {

class ServerConnection : private ServerHost {
public:
    // Takes the accepted socket; owner outlives the connection.
    ServerConnection(ShareOwner& owner, std::unique_ptr<platform::AsyncSocket> socket, int id,
                     const std::string& picturesFolder);
    ~ServerConnection() override;

    int Id() const { return m_id; }
    std::string CallerAddress() const { return m_socket->GetPeerName(); }
    ServerSession& Session() { return m_session; }
    // Bytes sent on the connection that the peer has not yet made room for.
    std::size_t QueuedOutput() const { return m_socket->Queued(); }

    // Ended (closed by either side) and no handler of it is running.
    bool Releasable() const { return m_ended && m_busy == 0; }

private:
    void Send(PacketView packet) override;
    void Close() override;
    void WantAddressBook() override { m_owner.BookWanted(m_id); }
    void Log(const std::string& line) override { m_owner.Log(line); }
    void OnBytes(const std::uint8_t* data, std::size_t size);
    // Room again in the output: requests held meanwhile are answered.
    void OnDrained();
    bool OutputFull() const override { return m_socket->QueueFull(); }
    void MarkEnded();

    ShareOwner& m_owner;
    std::unique_ptr<platform::AsyncSocket> m_socket;
    int m_id;
    ServerSession m_session;
    bool m_ended = false;
    int m_busy = 0;  // handlers of this connection under way (editor records run nested loops)
};

}  // namespace share
