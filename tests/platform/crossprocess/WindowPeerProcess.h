#pragma once
// Runs the window peer program in its own process, sharing this test's
// runtime folder, and reads what it reports on its standard output.
//
// Every wait here keeps this process's event loop running, so that the
// peer's questions to this process (finding a window, sending it a record)
// are answered meanwhile.
#include "platform/core/WinTypes.h"

#include <QProcess>
#include <QStringList>

#include <string>

namespace crossprocess_test {

class WindowPeerProcess {
public:
    // How long any wait for the peer lasts at most.
    static constexpr int kWaitMs = 20000;

    // Starts the peer with these arguments, on the offscreen platform, with
    // XDG_RUNTIME_DIR set to runtimeDir. Check Started().
    WindowPeerProcess(const QStringList& arguments, const std::string& runtimeDir);
    // Kills the peer if it still runs.
    ~WindowPeerProcess();
    WindowPeerProcess(const WindowPeerProcess&) = delete;
    WindowPeerProcess& operator=(const WindowPeerProcess&) = delete;

    bool Started() const { return m_started; }
    qint64 Pid() const { return m_pid; }

    // The next line the peer prints, without its line end; empty when the
    // peer ends or stays silent for kWaitMs.
    std::string NextLine();
    // Reads the next line, which must be "ready <handle>": the handle, or 0.
    platform::HWND ReadyWindow();

    // Waits for the peer to end by itself; false if it still runs after kWaitMs.
    bool WaitForExit();
    int ExitCode() const { return m_process.exitCode(); }
    bool ExitedNormally() const { return m_process.exitStatus() == QProcess::NormalExit; }
    // Ends the peer at once with SIGKILL, by its pid, and waits until it is gone.
    void Kill();

private:
    QProcess m_process;
    qint64 m_pid = 0;
    bool m_started = false;
};

}  // namespace crossprocess_test
