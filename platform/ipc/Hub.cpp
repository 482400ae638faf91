#include "platform/ipc/Hub.h"

#include "platform/core/WinTypes.h"
#include "platform/ipc/Connection.h"
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/Frame.h"
#include "platform/ipc/RuntimeFolder.h"

#include <QCoreApplication>
#include <QTimer>

#include <unistd.h>

namespace platform::ipc {
namespace {

using Clock = std::chrono::steady_clock;

// A program looking for another at start-up should not hang on one that is busy.
constexpr std::chrono::milliseconds kFindTimeout{2000};

void StopAtExit() { Hub::Instance().Stop(); }

std::span<const std::uint8_t> Bytes(const void* data, std::size_t size) {
    return {static_cast<const std::uint8_t*>(data), size};
}

}  // namespace

Hub& Hub::Instance() {
    static Hub hub;
    return hub;
}

Hub::Hub() = default;

Hub::~Hub() { Stop(); }

bool Hub::Start(LocalWindows hooks) {
    if (m_endpoint) {
        m_stopPending = false;
        return true;
    }
    if (!QCoreApplication::instance()) {
        m_error = "no QCoreApplication: messages between programs need the event loop";
        return false;
    }
    const std::string folder = RuntimeFolder::Prepare(&m_error);
    if (folder.empty()) {
        qWarning("kivo ipc: %s", m_error.c_str());
        return false;
    }
    auto endpoint = std::make_unique<Endpoint>(
        [this](const std::shared_ptr<Connection>& conn, Frame& frame) { HandleRequest(conn, frame); });
    if (!endpoint->Listen(folder, &m_error)) {
        qWarning("kivo ipc: %s", m_error.c_str());
        return false;
    }
    m_endpoint = std::move(endpoint);
    m_hooks = std::move(hooks);
    m_error.clear();
    // The socket must leave the folder with the application, also when
    // nobody calls Stop.
    qAddPostRoutine(StopAtExit);
    return true;
}

void Hub::Stop() {
    if (!m_endpoint) return;
    if (m_hookDepth > 0) {
        // The endpoint and the hook are on the stack beneath us: finish once
        // they have returned.
        if (!m_stopPending) FinishStopLater();
        m_stopPending = true;
        return;
    }
    m_stopPending = false;
    qRemovePostRoutine(StopAtExit);
    m_endpoint.reset();
    m_hooks = {};
}

void Hub::FinishStopLater() {
    QTimer::singleShot(10, QCoreApplication::instance(), [this] {
        if (!m_stopPending) return;  // started again meanwhile
        if (m_hookDepth > 0) FinishStopLater();
        else Stop();
    });
}

bool Hub::IsLocal(HWND handle) const {
    return handle != 0 && HandleProcess(handle) == static_cast<std::int64_t>(::getpid());
}

// ---- asking other processes ----

std::shared_ptr<Connection> Hub::Launch(std::int64_t pid, FrameHeader& header, std::span<const std::uint8_t> payload,
                                        Clock::time_point deadline, bool expectReply) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        Endpoint::ConnectStatus status{};
        auto conn = m_endpoint->ConnectTo(pid, deadline, &status);
        if (!conn) {
            if (status == Endpoint::ConnectStatus::Refused) m_endpoint->RemoveStale(pid);
            return nullptr;
        }
        header.id = ++m_nextId;
        if (expectReply) conn->Expect(header.id);
        const bool reused = conn->Used();
        bool untouched = false;
        if (m_endpoint->Write(conn, header, payload, deadline, &untouched)) return conn;
        conn->Forget(header.id);
        // A connection idle since its last use may have been closed by the
        // other side (its hub restarted); a fresh one tells whether it lives.
        if (!(reused && untouched)) return nullptr;
    }
    return nullptr;
}

bool Hub::Request(std::int64_t pid, FrameHeader header, std::span<const std::uint8_t> payload, LRESULT* result) {
    const auto deadline = Clock::now() + m_timeout;
    const auto conn = Launch(pid, header, payload, deadline, true);
    if (!conn) return false;
    const auto id = header.id;
    m_endpoint->WaitUntil([&] { return conn->Closed() || conn->Answer(id).has_value(); }, deadline);
    const auto answer = conn->Answer(id);
    conn->Forget(id);
    if (answer) {
        *result = *answer;
        return true;
    }
    if (!conn->Closed()) {
        qWarning("kivo ipc: process %lld did not answer in time; connection dropped", static_cast<long long>(pid));
        conn->Close();
    }
    return false;
}

HWND Hub::FindWindow(std::string_view caption) {
    if (!m_endpoint || caption.size() > kMaxCaption) return 0;
    const auto deadline = Clock::now() + std::min(m_timeout, kFindTimeout);
    struct Question {
        std::int64_t pid;
        std::shared_ptr<Connection> conn;
        std::uint64_t id;
    };
    std::vector<Question> asked;
    for (const std::int64_t pid : m_endpoint->Peers()) {
        FrameHeader header;
        header.type = FrameType::FindWindow;
        header.payloadSize = static_cast<std::uint32_t>(caption.size());
        if (auto conn = Launch(pid, header, Bytes(caption.data(), caption.size()), deadline, true))
            asked.push_back({pid, std::move(conn), header.id});
    }
    HWND found = 0;
    m_endpoint->WaitUntil(
        [&] {
            bool open = false;
            for (const auto& q : asked) {
                const auto answer = q.conn->Answer(q.id);
                // A process may only name a window of its own.
                if (answer && *answer != 0 && HandleProcess(*answer) == q.pid) {
                    found = *answer;
                    return true;
                }
                if (!answer && !q.conn->Closed()) open = true;
            }
            return !open;
        },
        deadline);
    // Answers still on their way are dropped when they come.
    for (const auto& q : asked) q.conn->Forget(q.id);
    return found;
}

LRESULT Hub::Send(HWND target, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsLocal(target)) return m_hooks.send ? m_hooks.send(target, msg, wParam, lParam) : 0;
    if (!m_endpoint || HandleProcess(target) <= 0) return 0;
    FrameHeader header;
    header.type = FrameType::Send;
    header.handle = target;
    header.msg = msg;
    header.wParam = wParam;
    header.lParam = lParam;
    std::span<const std::uint8_t> payload;
    if (msg == kCopyDataMessage) {
        // The pointer means nothing in the other process: carry the record instead.
        const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!record || record->cbData > kMaxPayload || (record->cbData != 0 && !record->lpData)) return 0;
        header.lParam = 0;
        header.dwData = record->dwData;
        header.payloadSize = record->cbData;
        payload = Bytes(record->lpData, record->cbData);
    }
    LRESULT result = 0;
    return Request(HandleProcess(target), header, payload, &result) ? result : 0;
}

bool Hub::Post(HWND target, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kCopyDataMessage) return false;
    if (IsLocal(target)) return m_hooks.post && m_hooks.post(target, msg, wParam, lParam);
    if (!m_endpoint || HandleProcess(target) <= 0) return false;
    FrameHeader header;
    header.type = FrameType::Post;
    header.handle = target;
    header.msg = msg;
    header.wParam = wParam;
    header.lParam = lParam;
    return Launch(HandleProcess(target), header, {}, Clock::now() + m_timeout, false) != nullptr;
}

bool Hub::BringToFront(HWND target) {
    if (IsLocal(target)) return m_hooks.bringToFront && m_hooks.bringToFront(target);
    if (!m_endpoint || HandleProcess(target) <= 0) return false;
    FrameHeader header;
    header.type = FrameType::BringToFront;
    header.handle = target;
    LRESULT result = 0;
    return Request(HandleProcess(target), header, {}, &result) && result != 0;
}

bool Hub::IsWindow(HWND target) {
    if (IsLocal(target)) return m_hooks.exists && m_hooks.exists(target);
    if (!m_endpoint || HandleProcess(target) <= 0) return false;
    FrameHeader header;
    header.type = FrameType::IsWindow;
    header.handle = target;
    LRESULT result = 0;
    return Request(HandleProcess(target), header, {}, &result) && result != 0;
}

// ---- answering other processes ----

void Hub::HandleRequest(const std::shared_ptr<Connection>& conn, Frame& frame) {
    const FrameHeader& h = frame.header;
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } inHook(m_hookDepth);
    // Handles naming windows of another process are not ours to act on.
    const bool ours = IsLocal(h.handle);
    LRESULT result = 0;
    switch (h.type) {
    case FrameType::FindWindow:
        if (m_hooks.findByCaption) {
            const std::string_view caption(reinterpret_cast<const char*>(frame.payload.data()), frame.payload.size());
            const HWND found = m_hooks.findByCaption(caption);
            result = IsLocal(found) ? found : 0;
        }
        break;
    case FrameType::Send:
        if (ours) result = DeliverSend(frame);
        break;
    case FrameType::Post:
        if (ours && m_hooks.post) m_hooks.post(h.handle, h.msg, h.wParam, h.lParam);
        return;  // nobody waits for an answer
    case FrameType::BringToFront:
        result = ours && m_hooks.bringToFront && m_hooks.bringToFront(h.handle);
        break;
    case FrameType::IsWindow:
        result = ours && m_hooks.exists && m_hooks.exists(h.handle);
        break;
    case FrameType::Reply:
        return;  // the endpoint never hands these over
    }
    FrameHeader reply;
    reply.type = FrameType::Reply;
    reply.id = h.id;
    reply.lParam = result;
    m_endpoint->Write(conn, reply, {}, Clock::now() + m_timeout);
}

LRESULT Hub::DeliverSend(const Frame& frame) {
    const FrameHeader& h = frame.header;
    if (!m_hooks.send) return 0;
    if (h.msg != kCopyDataMessage) return m_hooks.send(h.handle, h.msg, h.wParam, h.lParam);
    // The record lives in this frame, which lives only as long as this call.
    COPYDATASTRUCT record;
    record.dwData = h.dwData;
    record.cbData = static_cast<DWORD>(frame.payload.size());
    record.lpData = frame.payload.empty() ? nullptr : frame.payload.data();
    return m_hooks.send(h.handle, h.msg, h.wParam, reinterpret_cast<LPARAM>(&record));
}

}  // namespace platform::ipc
