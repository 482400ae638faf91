#include "platform/ipc/Connection.h"

#include <array>
#include <cerrno>
#include <sys/socket.h>

namespace platform::ipc {

Connection::Connection(UniqueFd fd, Role role, std::int64_t peerPid)
    : m_fd(std::move(fd)), m_role(role), m_peerPid(peerPid) {}

Connection::~Connection() { Close(); }

void Connection::Close() {
    // The notifier must stop watching before its descriptor number is freed
    // for reuse.
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    m_fd.Reset();
}

void Connection::Abort(const std::string& why) {
    m_reader.Discard(why);
    Close();
}

Connection::ReadResult Connection::ReadAvailable(std::size_t limit) {
    std::array<std::uint8_t, 64 * 1024> chunk;
    while (!Closed() && m_reader.Buffered() < limit) {
        const ssize_t got = ::recv(m_fd.Get(), chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (got > 0) {
            m_reader.Append(chunk.data(), static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        Close();  // end of stream or a socket error
    }
    return Closed() ? ReadResult::Closed : ReadResult::Open;
}

bool Connection::Deliver(std::uint64_t id, LRESULT result) {
    const auto it = m_pending.find(id);
    if (it == m_pending.end()) return false;
    it->second = result;
    return true;
}

std::optional<LRESULT> Connection::Answer(std::uint64_t id) const {
    const auto it = m_pending.find(id);
    return it == m_pending.end() ? std::nullopt : it->second;
}

}  // namespace platform::ipc
