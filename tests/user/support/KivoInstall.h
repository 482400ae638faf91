#pragma once
// The programs as a user has them: installed with `cmake --install` into a
// temporary root, the root recorded with kivo-setroot, and private
// XDG_CONFIG_HOME and XDG_RUNTIME_DIR folders, so that nothing of the user's
// (or of another test's) takes part.
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>

#include "ChildProcess.h"

namespace kivo::usertest {

class KivoInstall {
public:
    KivoInstall() = default;
    KivoInstall(const KivoInstall&) = delete;
    KivoInstall& operator=(const KivoInstall&) = delete;

    // Installs into the root and records it for programs started with env.
    // False, with the reason added to the test's failures, when it fails.
    bool Prepare(const QProcessEnvironment& screenEnv);

    QString Root() const { return m_dir.path() + "/Kivo"; }
    QString Path(const QString& relative) const { return Root() + "/" + relative; }
    QString ConfigFile() const { return Path("Config/Config.ini"); }
    // Writes the sharing program's settings into ConfigFile(): the loopback
    // address it listens on and connects from (each computer of a test its
    // own), and its port (0: the program's default).
    bool SetSharing(const QString& address, int port = 0) const;
    const QProcessEnvironment& Environment() const { return m_env; }

    // Starts an installed program from its Bin folder, as tools/kivo.sh run does.
    std::unique_ptr<ChildProcess> Start(const QString& program, const QStringList& args = {}) const;

private:
    bool Run(const QString& program, const QStringList& args) const;
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
};

}  // namespace kivo::usertest
