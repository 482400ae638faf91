/*
 * Sets up a private install with its own environment, then starts programs from it. Prepare fills
 * m_env before anything runs, because Run and Start pass it to their programs, so Start belongs
 * after a successful Prepare.
 */
#include "KivoInstall.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

namespace kivo::usertest {

bool KivoInstall::Run(const QString& program, const QStringList& args) const {
    QProcess p;
    p.setProcessEnvironment(m_env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // After a crash the exit code means nothing, so the exit status is checked first. A program
    // that cannot start, or runs past two minutes, also fails here.
    if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString() << " failed:\n"
                  << p.readAll().toStdString();
    return false;
}

bool KivoInstall::Prepare(const QProcessEnvironment& screenEnv) {
    if (!m_dir.isValid()) {
        ADD_FAILURE() << "no temporary folder";
        return false;
    }
    QDir dir(m_dir.path());
    dir.mkpath("config");
    dir.mkpath("runtime");
    // The XDG rules want the runtime folder open to its owner only (0700).
    QFile::setPermissions(dir.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_env = screenEnv;
    m_env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    m_env.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
    m_env.insert("XDG_DATA_HOME", dir.filePath("data"));
    // The editor reads and writes the desktop's thumbnail cache below it.
    m_env.insert("XDG_CACHE_HOME", dir.filePath("cache"));
    // Values inherited through screenEnv must not reach the installed programs.
    m_env.remove("KIVO_TEST_CAMERA");
    m_env.remove("KIVO_TEST_SOUND");
    // KIVO_USER_BUILD_DIR: install another build's programs (default: this build).
    const QString build = qEnvironmentVariable("KIVO_USER_BUILD_DIR", QStringLiteral(KIVO_BUILD_DIR));
    if (!Run(KIVO_CMAKE_COMMAND, {"--install", build, "--prefix", Root()}) ||
        !Run(build + "/tools/kivo-setroot", {Root()}))
        return false;
    // The sharing program the editor starts listens on loopback only.
    return SetSharing("127.0.0.1");
}

bool KivoInstall::SetSharing(const QString& address, int port) const {
    QDir(Root()).mkpath("Config");
    QFile config(ConfigFile());
    if (!config.open(QIODevice::WriteOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot write the installed Config.ini";
        return false;
    }
    QString text = "[COMMMGR]\nADDRESS=" + address + "\n";
    if (port != 0) text += "PORT=" + QString::number(port) + "\n";
    return config.write(text.toUtf8()) == text.toUtf8().size();
}

// The pointer is never null: a program that fails to start adds a test failure, and its
// ChildProcess is still returned, not running.
std::unique_ptr<ChildProcess> KivoInstall::Start(const QString& program, const QStringList& args) const {
    auto child = std::make_unique<ChildProcess>(Path("Bin/" + program), args, m_env, Path("Bin"));
    if (!child->Started()) ADD_FAILURE() << program.toStdString() << " does not start";
    return child;
}

}  // namespace kivo::usertest
