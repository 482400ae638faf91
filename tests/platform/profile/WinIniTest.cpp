// WIN.INI lives in the user's configuration folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "TempEnvironment.h"
#include "platform/profile/Profile.h"

using namespace platform;
using kivo::test::TempEnvironment;

namespace {

// Sets or unsets one environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old) ::setenv(m_name, m_old->c_str(), 1); else ::unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(WinIniTest, LivesUnderXdgConfigHome) {
    TempEnvironment env;
    EXPECT_EQ(GetWinIniPath(), env.ConfigHome() + "/kivo/win.ini");
    EXPECT_TRUE(WriteProfileString("KIVO_DIR", "MainPath", "/opt/kivo")) << "makes the kivo folder";
    EXPECT_EQ(TempEnvironment::ReadFile(env.ConfigHome() + "/kivo/win.ini"), "[KIVO_DIR]\nMainPath=/opt/kivo\n");

    std::string out;
    EXPECT_EQ(GetProfileString("kivo_dir", "mainpath", "", out, 255), 9u);
    EXPECT_EQ(out, "/opt/kivo");
    EXPECT_TRUE(WriteProfileString("KIVO_DIR", "Count", "3"));
    EXPECT_EQ(GetProfileInt("KIVO_DIR", "Count", 0), 3);
    EXPECT_TRUE(WriteProfileString("KIVO_DIR", nullptr, nullptr));
    EXPECT_EQ(GetProfileString("KIVO_DIR", "MainPath", "none", out, 255), 4u);
}

TEST(WinIniTest, FallsBackToHomeWhenXdgConfigHomeIsNotUsable) {
    TempEnvironment env;
    ScopedEnv home("HOME", env.Root().c_str());
    for (const char* config : {static_cast<const char*>(nullptr), "", "relative/config"}) {
        SCOPED_TRACE(config ? config : "(unset)");
        ScopedEnv xdg("XDG_CONFIG_HOME", config);
        EXPECT_EQ(GetWinIniPath(), env.Root() + "/.config/kivo/win.ini");
    }
}

TEST(WinIniTest, WithNoUsableFolderReadsDefaultsAndRefusesWrites) {
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(GetWinIniPath(), "");
    std::string out;
    EXPECT_EQ(GetProfileString("KIVO_DIR", "MainPath", "d", out, 255), 1u);
    EXPECT_FALSE(WriteProfileString("KIVO_DIR", "MainPath", "/x"));
}

}  // namespace
