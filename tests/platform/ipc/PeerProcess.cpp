#include "PeerProcess.h"

#include <QDeadlineTimer>

#include <csignal>

namespace ipc_test {

PeerProcess::PeerProcess(const std::string& caption) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(IPC_PEER_PATH), {QString::fromStdString(caption)});
    if (!m_process.waitForStarted(10000)) {
        m_failure = "peer did not start: " + m_process.errorString().toStdString();
        return;
    }
    QDeadlineTimer deadline(10000);
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || !m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            m_failure = "peer did not report ready";
            return;
        }
    }
    const QByteArray line = m_process.readLine().trimmed();
    if (!line.startsWith("ready ")) {
        m_failure = "peer said: " + line.toStdString();
        return;
    }
    m_window = line.mid(6).toLongLong();
}

PeerProcess::~PeerProcess() {
    if (m_process.state() != QProcess::NotRunning) Kill();
}

void PeerProcess::Kill() {
    if (m_process.state() == QProcess::NotRunning) return;
    Resume();  // a stopped process still dies of SIGKILL, but make sure it is reaped promptly
    m_process.kill();
    m_process.waitForFinished(10000);
}

bool PeerProcess::WaitForExit() {
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(10000);
}

void PeerProcess::Suspend() {
    if (Pid() > 0) ::kill(static_cast<pid_t>(Pid()), SIGSTOP);
}

void PeerProcess::Resume() {
    if (Pid() > 0) ::kill(static_cast<pid_t>(Pid()), SIGCONT);
}

}  // namespace ipc_test
