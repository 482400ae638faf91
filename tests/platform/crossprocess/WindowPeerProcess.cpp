#include "WindowPeerProcess.h"

#include <QProcessEnvironment>
#include <QTest>

namespace crossprocess_test {

WindowPeerProcess::WindowPeerProcess(const QStringList& arguments, const std::string& runtimeDir) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtimeDir));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(WINDOW_PEER_PATH), arguments);
    m_started = m_process.waitForStarted(kWaitMs);
    m_pid = m_process.processId();
}

WindowPeerProcess::~WindowPeerProcess() { Kill(); }

std::string WindowPeerProcess::NextLine() {
    const auto haveLine = [this] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; };
    if (!QTest::qWaitFor(haveLine, kWaitMs) || !m_process.canReadLine()) return {};
    return m_process.readLine().trimmed().toStdString();
}

platform::HWND WindowPeerProcess::ReadyWindow() {
    const std::string line = NextLine();
    if (line.rfind("ready ", 0) != 0) return 0;
    return QByteArray::fromStdString(line.substr(6)).toLongLong();
}

bool WindowPeerProcess::WaitForExit() {
    return QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; }, kWaitMs);
}

void WindowPeerProcess::Kill() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(kWaitMs);
}

}  // namespace crossprocess_test
