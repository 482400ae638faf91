#pragma once
// One socket to another process's hub, with what it has read and, for a
// connection we opened, the requests still waiting for their reply.
#include "platform/core/WinTypes.h"
#include "platform/ipc/FrameReader.h"
#include "platform/ipc/UniqueFd.h"

#include <QPointer>
#include <QSocketNotifier>

#include <cstdint>
#include <map>
#include <optional>

namespace platform::ipc {

class Connection {
public:
    // Incoming connections carry requests to us and our replies back;
    // outgoing ones carry our requests and their replies.
    enum class Role { Incoming, Outgoing };
    enum class ReadResult { Open, Closed };

    // Takes the socket, which must be non-blocking. peerPid is the process a
    // connection we opened leads to (0 for incoming ones).
    Connection(UniqueFd fd, Role role, std::int64_t peerPid);
    // Releases the notifier (deleted later by Qt, so this is safe from inside
    // its own signal) and closes the socket.
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int Fd() const { return m_fd.Get(); }
    Role GetRole() const { return m_role; }
    std::int64_t PeerPid() const { return m_peerPid; }
    bool Closed() const { return !m_fd.Valid(); }
    // Stops watching and closes the socket. Frames already read stay in
    // Reader() so requests sent before a peer went away are still handled.
    void Close();
    // Closes after a protocol fault: nothing more from this peer is trusted,
    // so frames already read are dropped as well.
    void Abort(const std::string& why);

    // Watches the socket for reading with notifier (owned by its Qt parent).
    void SetNotifier(QSocketNotifier* notifier) { m_notifier = notifier; }

    // Reads what the socket holds until it would block or Reader() holds at
    // least limit bytes. End of stream or an error closes the connection.
    ReadResult ReadAvailable(std::size_t limit);
    FrameReader& Reader() { return m_reader; }

    // Whether a whole frame has ever been written: a socket that has been
    // idle may have been closed by its peer meanwhile.
    bool Used() const { return m_used; }
    void MarkUsed() { m_used = true; }

    // Replies awaited on an outgoing connection, by request id.
    void Expect(std::uint64_t id) { m_pending[id]; }
    void Forget(std::uint64_t id) { m_pending.erase(id); }
    // Records a reply; false when nobody waits for that id (a late answer to
    // a request given up on), which is then dropped.
    bool Deliver(std::uint64_t id, LRESULT result);
    // The reply for id, once it has come.
    std::optional<LRESULT> Answer(std::uint64_t id) const;

private:
    UniqueFd m_fd;
    Role m_role;
    std::int64_t m_peerPid;
    FrameReader m_reader;
    QPointer<QSocketNotifier> m_notifier;
    std::map<std::uint64_t, std::optional<LRESULT>> m_pending;
    bool m_used = false;
};

}  // namespace platform::ipc
