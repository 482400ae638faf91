#pragma once
// This process's socket in the runtime folder and every connection to and
// from the other processes' hubs: accepting, reading, writing and waiting.
// Knows frames but not what they mean; requests go to the handler given.
#include "platform/ipc/Connection.h"
#include "platform/ipc/Frame.h"
#include "platform/ipc/UniqueFd.h"

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::ipc {

class Endpoint {
public:
    using Clock = std::chrono::steady_clock;
    // Handles one request read from an incoming connection; it writes any
    // reply itself with Write. It may send requests of its own meanwhile.
    using RequestHandler = std::function<void(const std::shared_ptr<Connection>&, Frame&)>;

    enum class ConnectStatus { Ok, Gone, Refused, Failed };

    // All members run on the thread that owns the Qt event loop.
    explicit Endpoint(RequestHandler handler);
    // Closes every connection and removes our socket from the folder.
    ~Endpoint();
    Endpoint(const Endpoint&) = delete;
    Endpoint& operator=(const Endpoint&) = delete;

    // Listens on <folder>/<our pid>.sock, replacing a socket left there by a
    // dead process of the same number. False with *error on failure.
    bool Listen(const std::string& folder, std::string* error);

    // The processes with a socket in the folder, ours left out.
    std::vector<std::int64_t> Peers() const;
    // Removes the socket of a process that no longer listens (a socket file
    // only, nothing else of that name).
    void RemoveStale(std::int64_t pid) const;

    // The open connection to pid's hub, or a new one checked to belong to our
    // user. Null with *status saying why (Gone: no socket; Refused: a stale
    // socket). Connecting waits at most until deadline.
    std::shared_ptr<Connection> ConnectTo(std::int64_t pid, Clock::time_point deadline, ConnectStatus* status);

    // Writes one frame. While the socket is full, other connections are read
    // into their buffers (never dispatched) so two processes writing to each
    // other cannot block each other. On failure or at the deadline the
    // connection is closed (a half-written frame cannot be taken back) and
    // false returned; *untouched then says whether no byte had gone out.
    bool Write(const std::shared_ptr<Connection>& conn, const FrameHeader& header,
               std::span<const std::uint8_t> payload, Clock::time_point deadline, bool* untouched = nullptr);

    // Waits until done() holds or the deadline passes, handing every request
    // that arrives meanwhile to the handler at once (this is what lets a
    // process answer a send while it waits on its own). Nothing else of the
    // process runs meanwhile. Returns done().
    bool WaitUntil(const std::function<bool()>& done, Clock::time_point deadline);

private:
    void OnListenerReady();
    void OnConnectionReady(const std::weak_ptr<Connection>& weak);
    void AcceptAll();
    std::shared_ptr<Connection> Adopt(UniqueFd fd, Connection::Role role, std::int64_t pid);
    // Reads a connection; replies on an outgoing one are delivered at once.
    void Service(const std::shared_ptr<Connection>& conn);
    // Hands the next buffered request to the handler; false when none waits.
    bool DispatchOne();
    void DispatchAll();
    void ScheduleDispatch();
    // One poll() over the listener and the connections (plus writer for
    // writing); false once the deadline has passed.
    bool PollOnce(Clock::time_point deadline, const Connection* writer);
    void Prune();
    std::string SocketPath(std::int64_t pid) const;

    RequestHandler m_handler;
    std::string m_folder;
    std::string m_socketPath;
    UniqueFd m_listener;
    // Parent of every notifier, so none outlives the endpoint.
    std::unique_ptr<QObject> m_context;
    QPointer<QSocketNotifier> m_listenerNotifier;
    std::vector<std::shared_ptr<Connection>> m_incoming;
    std::map<std::int64_t, std::shared_ptr<Connection>> m_outgoing;
    bool m_dispatchScheduled = false;
};

}  // namespace platform::ipc
