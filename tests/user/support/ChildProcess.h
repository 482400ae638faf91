#pragma once
// A program a user-level test starts. It is ended by its pid (SIGTERM, then
// SIGKILL) when the object goes, so no test leaves anything running.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace kivo::usertest {

class ChildProcess {
public:
    ChildProcess(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                 const QString& workingFolder = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started();
    bool Running() const { return m_process.state() != QProcess::NotRunning; }
    qint64 Pid() const { return m_process.processId(); }
    // Waits up to ms for the program to end on its own.
    bool WaitForExit(int ms);
    int ExitCode() const { return m_process.exitCode(); }
    // Ends the program now and waits until it is gone.
    void End();
    // Its standard output so far (a channel of its own; standard error is forwarded).
    QByteArray Output();

private:
    QProcess m_process;
};

}  // namespace kivo::usertest
