#include "platform/ipc/Endpoint.h"

#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::ipc {
namespace {

// An incoming connection may hold one whole frame of the largest size and
// the start of the next before we stop reading it; replies are headers only.
constexpr std::size_t kIncomingReadLimit = kHeaderSize + kMaxPayload;
constexpr std::size_t kOutgoingReadLimit = 64 * kHeaderSize;

bool FillAddress(const std::string& path, sockaddr_un& addr) {
    if (path.size() >= sizeof(addr.sun_path)) return false;
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool PeerIsOurUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof(cred);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

// "<digits>.sock" names a process's socket; anything else in the folder is not ours to touch.
std::int64_t PidOfSocketName(const char* name) {
    const std::size_t len = std::strlen(name);
    constexpr std::size_t kSuffix = 5;  // ".sock"
    if (len <= kSuffix || len > kSuffix + 10 || std::strcmp(name + len - kSuffix, ".sock") != 0) return 0;
    std::int64_t pid = 0;
    for (std::size_t i = 0; i + kSuffix < len; ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid <= INT32_MAX ? pid : 0;
}

}  // namespace

Endpoint::Endpoint(RequestHandler handler)
    : m_handler(std::move(handler)), m_context(std::make_unique<QObject>()) {}

Endpoint::~Endpoint() {
    m_incoming.clear();
    m_outgoing.clear();
    if (m_listenerNotifier) m_listenerNotifier->setEnabled(false);
    m_listener.Reset();
    m_context.reset();
    if (!m_socketPath.empty()) ::unlink(m_socketPath.c_str());
}

std::string Endpoint::SocketPath(std::int64_t pid) const {
    return m_folder + "/" + std::to_string(pid) + ".sock";
}

bool Endpoint::Listen(const std::string& folder, std::string* error) {
    m_folder = folder;
    const std::string path = SocketPath(::getpid());
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        // Our pid is ours alone while we live: a socket of that name was left
        // by a process that is gone.
        if (!S_ISSOCK(st.st_mode)) {
            *error = path + " exists and is not a socket";
            return false;
        }
        ::unlink(path.c_str());
    }
    // Bound under a name no peer looks for, and given its real name only once
    // it listens: a peer connecting between bind and listen would be refused
    // and would take the socket for one left by a dead process.
    const std::string bindPath = path + ".new";  // a left-over one is ours too
    sockaddr_un bindAddr{};
    if (!FillAddress(bindPath, bindAddr)) {
        *error = "socket path too long: " + bindPath;
        return false;
    }
    ::unlink(bindPath.c_str());
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.Valid() || ::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&bindAddr), sizeof(bindAddr)) != 0) {
        *error = "cannot bind " + bindPath + ": " + std::strerror(errno);
        return false;
    }
    if (::listen(fd.Get(), 64) != 0 || ::rename(bindPath.c_str(), path.c_str()) != 0) {
        *error = "cannot listen on " + path + ": " + std::strerror(errno);
        ::unlink(bindPath.c_str());
        return false;
    }
    m_socketPath = path;
    m_listener = std::move(fd);
    auto* notifier = new QSocketNotifier(m_listener.Get(), QSocketNotifier::Read, m_context.get());
    QObject::connect(notifier, &QSocketNotifier::activated, m_context.get(), [this] { OnListenerReady(); });
    m_listenerNotifier = notifier;
    return true;
}

std::vector<std::int64_t> Endpoint::Peers() const {
    std::vector<std::int64_t> pids;
    DIR* dir = ::opendir(m_folder.c_str());
    if (!dir) return pids;
    const std::int64_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const std::int64_t pid = PidOfSocketName(entry->d_name);
        if (pid > 0 && pid != self) pids.push_back(pid);
    }
    ::closedir(dir);
    std::sort(pids.begin(), pids.end());
    return pids;
}

void Endpoint::RemoveStale(std::int64_t pid) const {
    const std::string path = SocketPath(pid);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(path.c_str());
}

std::shared_ptr<Connection> Endpoint::ConnectTo(std::int64_t pid, Clock::time_point deadline, ConnectStatus* status) {
    *status = ConnectStatus::Failed;
    if (const auto it = m_outgoing.find(pid); it != m_outgoing.end()) {
        if (!it->second->Closed()) {
            *status = ConnectStatus::Ok;
            return it->second;
        }
        m_outgoing.erase(it);
    }
    sockaddr_un addr{};
    if (!FillAddress(SocketPath(pid), addr)) return nullptr;
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) return nullptr;
    // A blocking connect bounded by the deadline: a busy listener's queue may be full.
    const auto left = std::max<Clock::duration>(deadline - Clock::now(), std::chrono::milliseconds(1));
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(us / 1000000);
    tv.tv_usec = static_cast<suseconds_t>(us % 1000000);
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
    int rc;
    do {
        rc = ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof(addr));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        if (errno == ENOENT) *status = ConnectStatus::Gone;
        else if (errno == ECONNREFUSED) *status = ConnectStatus::Refused;
        return nullptr;
    }
    if (!PeerIsOurUser(fd.Get())) {
        qWarning("kivo ipc: socket of process %lld belongs to another user; not used", static_cast<long long>(pid));
        return nullptr;
    }
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags | O_NONBLOCK) != 0) return nullptr;
    auto conn = Adopt(std::move(fd), Connection::Role::Outgoing, pid);
    m_outgoing[pid] = conn;
    *status = ConnectStatus::Ok;
    return conn;
}

std::shared_ptr<Connection> Endpoint::Adopt(UniqueFd fd, Connection::Role role, std::int64_t pid) {
    const int raw = fd.Get();
    auto conn = std::make_shared<Connection>(std::move(fd), role, pid);
    auto* notifier = new QSocketNotifier(raw, QSocketNotifier::Read, m_context.get());
    std::weak_ptr<Connection> weak = conn;
    QObject::connect(notifier, &QSocketNotifier::activated, m_context.get(),
                     [this, weak] { OnConnectionReady(weak); });
    conn->SetNotifier(notifier);
    return conn;
}

void Endpoint::OnListenerReady() {
    AcceptAll();
}

void Endpoint::AcceptAll() {
    if (!m_listener.Valid()) return;
    for (;;) {
        UniqueFd fd(::accept4(m_listener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd.Valid()) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // EAGAIN: all taken; anything else: try again on the next notification
        }
        if (!PeerIsOurUser(fd.Get())) {
            qWarning("kivo ipc: refused a connection from another user");
            continue;  // closed as fd goes
        }
        m_incoming.push_back(Adopt(std::move(fd), Connection::Role::Incoming, 0));
    }
}

void Endpoint::OnConnectionReady(const std::weak_ptr<Connection>& weak) {
    const auto conn = weak.lock();
    if (!conn) return;
    Service(conn);
    if (conn->GetRole() == Connection::Role::Incoming) DispatchAll();
    Prune();
}

void Endpoint::Service(const std::shared_ptr<Connection>& conn) {
    if (conn->GetRole() == Connection::Role::Incoming) {
        conn->ReadAvailable(kIncomingReadLimit);
        return;
    }
    conn->ReadAvailable(kOutgoingReadLimit);
    Frame frame;
    for (;;) {
        const auto status = conn->Reader().Next(frame);
        if (status == FrameReader::Status::NeedMore) break;
        if (status == FrameReader::Status::Bad || frame.header.type != FrameType::Reply) {
            qWarning("kivo ipc: bad reply from process %lld (%s); connection closed",
                     static_cast<long long>(conn->PeerPid()),
                     status == FrameReader::Status::Bad ? conn->Reader().Error().c_str() : "not a reply");
            conn->Abort("bad reply");
            break;
        }
        conn->Deliver(frame.header.id, frame.header.lParam);
    }
}

bool Endpoint::DispatchOne() {
    const auto incoming = m_incoming;  // the handler may add or drop connections
    for (const auto& conn : incoming) {
        if (!conn->Reader().HasFrame()) continue;
        Frame frame;
        if (conn->Reader().Next(frame) != FrameReader::Status::Ready) {
            qWarning("kivo ipc: bad frame (%s); connection closed", conn->Reader().Error().c_str());
            conn->Abort(conn->Reader().Error());
            return true;
        }
        if (frame.header.type == FrameType::Reply) {
            qWarning("kivo ipc: unexpected reply on an incoming connection; connection closed");
            conn->Abort("unexpected reply");
            return true;
        }
        m_handler(conn, frame);
        return true;
    }
    return false;
}

void Endpoint::DispatchAll() {
    while (DispatchOne()) {
    }
}

void Endpoint::ScheduleDispatch() {
    if (m_dispatchScheduled) return;
    const bool waiting = std::any_of(m_incoming.begin(), m_incoming.end(),
                                     [](const auto& conn) { return conn->Reader().HasFrame(); });
    if (!waiting) return;
    // Frames read while we were busy writing or waiting are no longer
    // signalled by their socket: hand them over from the event loop.
    m_dispatchScheduled = true;
    QTimer::singleShot(0, m_context.get(), [this] {
        m_dispatchScheduled = false;
        DispatchAll();
        Prune();
    });
}

bool Endpoint::PollOnce(Clock::time_point deadline, const Connection* writer) {
    const auto now = Clock::now();
    if (now >= deadline) return false;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    const int timeout = static_cast<int>(std::min<decltype(ms)>(ms, INT_MAX));

    std::vector<pollfd> fds;
    std::vector<std::shared_ptr<Connection>> watched;
    const auto watch = [&](const std::shared_ptr<Connection>& conn, bool readable) {
        if (conn->Closed()) return;
        short events = readable ? POLLIN : 0;
        if (conn.get() == writer) events |= POLLOUT;
        // A descriptor with no events would still report hang-ups and spin us.
        if (events == 0) return;
        fds.push_back({conn->Fd(), events, 0});
        watched.push_back(conn);
    };
    for (const auto& conn : m_incoming) watch(conn, conn->Reader().Buffered() < kIncomingReadLimit);
    for (const auto& entry : m_outgoing) watch(entry.second, true);
    const bool listening = m_listener.Valid();
    if (listening) fds.push_back({m_listener.Get(), POLLIN, 0});

    const int ready = ::poll(fds.data(), fds.size(), timeout);
    if (ready < 0) return errno == EINTR;
    for (std::size_t i = 0; i < watched.size(); ++i) {
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) Service(watched[i]);
    }
    if (listening && (fds.back().revents & POLLIN)) AcceptAll();
    return ready > 0 || Clock::now() < deadline;
}

bool Endpoint::Write(const std::shared_ptr<Connection>& conn, const FrameHeader& header,
                     std::span<const std::uint8_t> payload, Clock::time_point deadline, bool* untouched) {
    const auto head = EncodeHeader(header);
    const std::size_t total = head.size() + payload.size();
    std::size_t done = 0;
    bool ok = true;
    while (done < total) {
        if (conn->Closed()) {
            ok = false;
            break;
        }
        iovec parts[2];
        int count = 0;
        if (done < head.size()) {
            parts[count++] = {const_cast<std::uint8_t*>(head.data() + done), head.size() - done};
            if (!payload.empty()) parts[count++] = {const_cast<std::uint8_t*>(payload.data()), payload.size()};
        } else {
            const std::size_t at = done - head.size();
            parts[count++] = {const_cast<std::uint8_t*>(payload.data() + at), payload.size() - at};
        }
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = static_cast<std::size_t>(count);
        const ssize_t sent = ::sendmsg(conn->Fd(), &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            done += static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && PollOnce(deadline, conn.get())) continue;
        ok = false;
        break;
    }
    if (!ok) {
        if (untouched) *untouched = (done == 0);
        conn->Close();
    } else {
        conn->MarkUsed();
    }
    ScheduleDispatch();
    return ok;
}

bool Endpoint::WaitUntil(const std::function<bool()>& done, Clock::time_point deadline) {
    bool finished = false;
    for (;;) {
        if (done()) {
            finished = true;
            break;
        }
        if (DispatchOne()) continue;
        if (!PollOnce(deadline, nullptr)) {
            finished = done();
            break;
        }
    }
    Prune();
    ScheduleDispatch();
    return finished;
}

void Endpoint::Prune() {
    std::erase_if(m_incoming, [](const auto& conn) { return conn->Closed() && !conn->Reader().HasFrame(); });
    std::erase_if(m_outgoing, [](const auto& entry) { return entry.second->Closed(); });
}

}  // namespace platform::ipc
