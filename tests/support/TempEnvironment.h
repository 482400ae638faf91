#pragma once
// A private world for one test: temporary XDG_CONFIG_HOME and XDG_RUNTIME_DIR
// (the "registry", WIN.INI and the runtime folder live there) and a temporary
// folder for files, all removed at the end.
#include <QTemporaryDir>
#include <QByteArray>
#include <string>

namespace kivo::test {

class TempEnvironment {
public:
    TempEnvironment();
    ~TempEnvironment();
    TempEnvironment(const TempEnvironment&) = delete;
    TempEnvironment& operator=(const TempEnvironment&) = delete;

    std::string Root() const;         // a scratch folder for the test's files
    std::string ConfigHome() const;   // $XDG_CONFIG_HOME
    std::string RuntimeDir() const;   // $XDG_RUNTIME_DIR
    void WriteFile(const std::string& path, const std::string& contents) const;
    static std::string ReadFile(const std::string& path);

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfig, m_oldRuntime;
    bool m_hadConfig, m_hadRuntime;
};

}  // namespace kivo::test
