#pragma once
// Window messages between the programs of one user: finding another
// program's window by its caption, sending it messages (synchronously, with
// its result) or posting them, and bringing it to the front.
//
// Each process listens on a Unix socket in a private per-user runtime folder.
// Messages carry integers only, except WM_COPYDATA, whose record is copied.
// While a Send waits for its answer, the sends other processes make to this
// one are handled meanwhile, and nothing else of the process runs. A process
// that has gone away answers 0 at once.
//
// Everything here runs on the thread that owns the Qt event loop (a
// QCoreApplication must exist); in between sends, incoming messages are
// serviced from that event loop.
#include "platform/core/WinTypes.h"
#include "platform/ipc/LocalWindows.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform::ipc {

class Connection;
class Endpoint;
struct Frame;
struct FrameHeader;

class Hub {
public:
    // The one hub of this process. Created on first use; stopped when the
    // QCoreApplication is destroyed.
    static Hub& Instance();
    ~Hub();
    Hub(const Hub&) = delete;
    Hub& operator=(const Hub&) = delete;

    // Prepares the runtime folder and listens on this process's socket. The
    // hooks are kept until Stop. Calling it again while running changes
    // nothing and returns true. False (with LastError) when no
    // QCoreApplication exists, the folder is not private to this user, or the
    // socket cannot be made.
    bool Start(LocalWindows hooks);
    // Closes every connection and removes this process's socket. Called
    // from inside a hook, it takes effect once the hook has returned.
    void Stop();
    bool Running() const { return m_endpoint != nullptr; }
    const std::string& LastError() const { return m_error; }

    // How long a Send, BringToFront or IsWindow waits for its answer before
    // giving up with 0 (and dropping the connection, whose late answer could
    // no longer be told apart). 30 seconds unless set.
    void SetReplyTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // A top-level window with exactly this caption in another process of
    // this user, or 0. Every such process is asked at once and the first
    // answer wins; one that does not answer within 2 seconds (or the reply
    // timeout, if shorter) is passed over. Sockets left by dead processes
    // are removed on the way. Windows of this process are not searched.
    HWND FindWindow(std::string_view caption);

    // Delivers msg to target and returns its result; 0 when the target or
    // its process is gone, on any failure, and after the reply timeout.
    // For WM_COPYDATA, lParam points to the sender's COPYDATASTRUCT: dwData
    // and the cbData bytes at lpData are copied (at most 16 MiB; more fails
    // with 0), and the receiver sees them only during its handling.
    // A target of this process goes straight to the local hook.
    LRESULT Send(HWND target, UINT msg, WPARAM wParam, LPARAM lParam);

    // Queues msg at the target's process, after everything sent or posted
    // there earlier from here. True once handed over; false when the process
    // is gone. WM_COPYDATA cannot be posted (its bytes would outlive the
    // call) and fails.
    bool Post(HWND target, UINT msg, WPARAM wParam, LPARAM lParam);

    // Asks the target's process to restore, raise and activate the window.
    bool BringToFront(HWND target);
    // Whether the target is a live window.
    bool IsWindow(HWND target);

private:
    Hub();
    void HandleRequest(const std::shared_ptr<Connection>& conn, Frame& frame);
    LRESULT DeliverSend(const Frame& frame);
    // Connects to pid (removing its socket if stale) and writes one frame,
    // trying a fresh connection once if an idle one turns out closed. With
    // expectReply the frame's id is registered before it goes out. Null on
    // failure.
    std::shared_ptr<Connection> Launch(std::int64_t pid, FrameHeader& header, std::span<const std::uint8_t> payload,
                                       std::chrono::steady_clock::time_point deadline, bool expectReply);
    // Sends one request to pid and waits for its reply; false when the
    // process is gone, failed or did not answer in time.
    bool Request(std::int64_t pid, FrameHeader header, std::span<const std::uint8_t> payload, LRESULT* result);
    bool IsLocal(HWND handle) const;
    void FinishStopLater();

    LocalWindows m_hooks;
    std::unique_ptr<Endpoint> m_endpoint;
    std::chrono::milliseconds m_timeout{30000};
    std::uint64_t m_nextId = 0;
    int m_hookDepth = 0;  // hooks running (they may nest)
    bool m_stopPending = false;
    std::string m_error;
};

}  // namespace platform::ipc
