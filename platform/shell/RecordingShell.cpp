#include "RecordingShell.h"

namespace platform {

void RecordingShell::QueueResult(bool result) {
    std::lock_guard lock(m_mutex);
    m_results.push_back(result);
}

void RecordingShell::SetDefaultResult(bool result) {
    std::lock_guard lock(m_mutex);
    m_defaultResult = result;
}

std::vector<ShellCall> RecordingShell::Calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

bool RecordingShell::WaitForCalls(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_called.wait_for(lock, timeout, [&] { return m_calls.size() >= count; });
}

bool RecordingShell::Open(const std::string& pathOrUrl) {
    return Record(ShellCall{ShellCall::Kind::Open, pathOrUrl, {}, false});
}

bool RecordingShell::Start(const std::string& program, const std::vector<std::string>& args, bool hidden) {
    return Record(ShellCall{ShellCall::Kind::Start, program, args, hidden});
}

bool RecordingShell::Record(ShellCall call) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
    m_called.notify_all();
    if (m_results.empty()) return m_defaultResult;
    const bool result = m_results.front();
    m_results.pop_front();
    return result;
}

}  // namespace platform
