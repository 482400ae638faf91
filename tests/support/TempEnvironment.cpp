#include "TempEnvironment.h"

#include <QDir>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace kivo::test {

TempEnvironment::TempEnvironment()
    : m_oldConfig(qgetenv("XDG_CONFIG_HOME")),
      m_oldRuntime(qgetenv("XDG_RUNTIME_DIR")),
      m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")),
      m_hadRuntime(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
    QDir dir(m_dir.path());
    dir.mkpath("config");
    dir.mkpath("runtime");
    dir.mkpath("root");
    ::chmod(QFile::encodeName(dir.filePath("runtime")).constData(), 0700);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.filePath("runtime")));
}

TempEnvironment::~TempEnvironment() {
    if (m_hadConfig) qputenv("XDG_CONFIG_HOME", m_oldConfig); else qunsetenv("XDG_CONFIG_HOME");
    if (m_hadRuntime) qputenv("XDG_RUNTIME_DIR", m_oldRuntime); else qunsetenv("XDG_RUNTIME_DIR");
}

std::string TempEnvironment::Root() const { return (m_dir.path() + "/root").toStdString(); }
std::string TempEnvironment::ConfigHome() const { return (m_dir.path() + "/config").toStdString(); }
std::string TempEnvironment::RuntimeDir() const { return (m_dir.path() + "/runtime").toStdString(); }

void TempEnvironment::WriteFile(const std::string& path, const std::string& contents) const {
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

std::string TempEnvironment::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace kivo::test
