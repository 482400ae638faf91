#pragma once
// A shell provider for tests: nothing is opened or started; every call is
// recorded and answered from a queue of results, or with the default result
// (true unless changed) when the queue is empty.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/shell/ShellProvider.h"

namespace platform {

struct ShellCall {
    enum class Kind { Open, Start };
    Kind kind = Kind::Open;
    std::string target;             // the path or address opened, or the program started
    std::vector<std::string> args;  // Start only
    bool hidden = false;            // Start only
    friend bool operator==(const ShellCall&, const ShellCall&) = default;
};

class RecordingShell : public ShellProvider {
public:
    // The answer of the next call, of either kind. Any thread.
    void QueueResult(bool result);
    // The answer when no result is queued.
    void SetDefaultResult(bool result);
    // Whether the desktop's handler counts as installed (true unless changed).
    void SetHasOpener(bool has) { m_hasOpener = has; }
    bool HasOpener() const override { return m_hasOpener; }
    // A copy of the calls so far, oldest first.
    std::vector<ShellCall> Calls() const;
    // Waits until at least count calls have been made, at most timeout.
    bool WaitForCalls(std::size_t count, std::chrono::milliseconds timeout) const;

    bool Open(const std::string& pathOrUrl) override;
    bool Start(const std::string& program, const std::vector<std::string>& args, bool hidden) override;

private:
    bool Record(ShellCall call);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_called;
    std::deque<bool> m_results;
    bool m_defaultResult = true;
    std::atomic<bool> m_hasOpener = true;
    std::vector<ShellCall> m_calls;
};

}  // namespace platform
