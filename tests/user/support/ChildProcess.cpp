/*
 * Wraps one QProcess: the constructor launches it without waiting, Started() confirms the launch,
 * and the destructor goes through End(), which blocks until the program exits or its timeouts run
 * out.
 */
#include "ChildProcess.h"

namespace kivo::usertest {

ChildProcess::ChildProcess(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                           const QString& workingFolder) {
    m_process.setProcessEnvironment(env);
    if (!workingFolder.isEmpty()) m_process.setWorkingDirectory(workingFolder);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, args);
}

ChildProcess::~ChildProcess() { End(); }

bool ChildProcess::Started() { return m_process.waitForStarted(30000); }

bool ChildProcess::WaitForExit(int ms) {
    // waitForFinished() returns false for a process that has already ended, so the state is
    // checked first.
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(ms);
}

void ChildProcess::End() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();  // SIGTERM to this pid only
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

QByteArray ChildProcess::Output() { return m_process.readAllStandardOutput(); }

}  // namespace kivo::usertest
