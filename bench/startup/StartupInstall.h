#pragma once
// The programs as a user has them: installed with `cmake --install` into a
// temporary root that kivo-setroot records, with private XDG folders, so
// that nothing of the user's is touched. Removed again at the end.
#include <string>
#include <vector>

namespace startupbench {

class StartupInstall {
public:
    StartupInstall() = default;
    ~StartupInstall();
    StartupInstall(const StartupInstall&) = delete;
    StartupInstall& operator=(const StartupInstall&) = delete;

    // Installs the programs of buildDir; false, with the reason on stderr, when it fails.
    bool Prepare(const std::string& buildDir, const std::string& display);
    std::string Bin() const { return m_root + "/Kivo/Bin"; }
    // The whole environment of a program started on the benchmark's screen.
    const std::vector<std::string>& Environment() const { return m_env; }
    // Removes what a program ended by a signal leaves behind (its message socket).
    void ForgetProcess(long pid) const;

private:
    std::string m_root;
    std::vector<std::string> m_env;
};

}  // namespace startupbench
