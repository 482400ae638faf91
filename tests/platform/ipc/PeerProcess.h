#pragma once
// Runs the test peer program in its own process and knows its window.
#include "platform/core/WinTypes.h"

#include <QProcess>

#include <memory>
#include <string>

namespace ipc_test {

class PeerProcess {
public:
    // Starts the peer with one window captioned caption and waits (at most
    // ten seconds) until it listens. Check Ready().
    explicit PeerProcess(const std::string& caption);
    // Kills the peer if it still runs.
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool Ready() const { return m_window != 0; }
    platform::HWND Window() const { return m_window; }
    qint64 Pid() const { return m_process.processId(); }
    const std::string& Failure() const { return m_failure; }

    // Ends the peer at once with SIGKILL (no clean-up runs) and reaps it.
    void Kill();
    // Waits for the peer to end by itself; false if it did not within ten seconds.
    bool WaitForExit();
    // Freezes and thaws the peer (SIGSTOP, SIGCONT).
    void Suspend();
    void Resume();

private:
    QProcess m_process;
    platform::HWND m_window = 0;
    std::string m_failure;
};

}  // namespace ipc_test
