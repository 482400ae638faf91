// Finding the install root: registry, then WIN.INI, then the current folder;
// kept after the first success.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

#include "TempEnvironment.h"
#include "platform/profile/Profile.h"
#include "platform/profile/RegKey.h"
#include "platform/profile/Registry.h"
#include "toolkit/InstallFolders.h"

using kivo::test::TempEnvironment;

namespace {

constexpr const char* kKey = "SoftWare\\Velmora_Com\\Kivo\\MainPath";

class InstallFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetInstallRootCacheForTesting();
        m_oldFolder = std::filesystem::current_path();
    }
    void TearDown() override {
        std::filesystem::current_path(m_oldFolder);
        ResetInstallRootCacheForTesting();
    }

    static void SetRegistry(const std::string& value) {
        ASSERT_TRUE(platform::WriteRegistryString(kKey, "MainPath", value.c_str()));
    }
    static void SetWinIni(const std::string& value) {
        ASSERT_TRUE(platform::WriteProfileString("KIVO_DIR", "MainPath", value.c_str()));
    }
    // Runs with the current folder set to `folder` (made if missing) and
    // returns that folder as getcwd() spells it.
    std::string EnterFolder(const std::string& folder) const {
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        return std::filesystem::current_path().string();
    }

    TempEnvironment env;

private:
    std::filesystem::path m_oldFolder;
};

TEST_F(InstallFoldersTest, CurrentFolderWhenNothingIsRecorded) {
    const std::string bin = EnterFolder(env.Root() + "/Cam/Bin");
    EXPECT_EQ(GetInstallRoot(), bin + "/..");
    EXPECT_EQ(GetPicturesFolder(), bin + "/../Pictures");
}

TEST_F(InstallFoldersTest, RegistryWinsOverWinIniWhichWinsOverCurrentFolder) {
    const std::string bin = EnterFolder(env.Root() + "/Cam/Bin");
    SetWinIni("/from/win.ini");
    EXPECT_EQ(GetInstallRoot(), "/from/win.ini");

    ResetInstallRootCacheForTesting();
    SetRegistry("/from/registry");
    EXPECT_EQ(GetInstallRoot(), "/from/registry");
}

TEST_F(InstallFoldersTest, FallsThroughWhatDoesNotCount) {
    const std::string bin = EnterFolder(env.Root() + "/Cam/Bin");
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::string expected;
    } cases[] = {
        {"registry key without the value", [&] { ASSERT_TRUE(platform::WriteRegistryString(kKey, "Other", "/x")); },
         "/from/win.ini"},
        {"registry value too long for the 255-byte buffer", [&] { SetRegistry("/" + std::string(254, 'r')); },
         "/from/win.ini"},
        {"registry value of 254 bytes fits", [&] { SetRegistry("/" + std::string(253, 'r')); },
         "/" + std::string(253, 'r')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempEnvironment fresh;
        ResetInstallRootCacheForTesting();
        SetWinIni("/from/win.ini");
        c.arrange();
        EXPECT_EQ(GetInstallRoot(), c.expected);
    }

    TempEnvironment fresh;
    ResetInstallRootCacheForTesting();
    SetWinIni("");
    EXPECT_EQ(GetInstallRoot(), bin + "/..") << "empty WIN.INI entry";

    ResetInstallRootCacheForTesting();
    SetWinIni("/" + std::string(300, 'w'));
    EXPECT_EQ(GetInstallRoot(), "/" + std::string(253, 'w')) << "WIN.INI read is cut to 254 characters";
}

TEST_F(InstallFoldersTest, EmptyRegistryValueIsUsedButNotKept) {
    SetWinIni("/from/win.ini");
    SetRegistry("");
    EXPECT_EQ(GetInstallRoot(), "");
    EXPECT_EQ(GetPicturesFolder(), "/Pictures");
    SetRegistry("/opt/kivo");
    EXPECT_EQ(GetInstallRoot(), "/opt/kivo") << "looked up again";
}

TEST_F(InstallFoldersTest, RootIsKeptAfterTheFirstSuccess) {
    SetRegistry("/opt/kivo");
    EXPECT_EQ(GetInstallRoot(), "/opt/kivo");
    SetRegistry("/srv/other");
    EXPECT_EQ(GetInstallRoot(), "/opt/kivo");
    EXPECT_EQ(GetBinFolder(), "/opt/kivo/Bin");
}

TEST_F(InstallFoldersTest, RootIsUsedExactlyAsRead) {
    SetRegistry("/opt/kivo/");
    EXPECT_EQ(GetInstallRoot(), "/opt/kivo/");
    EXPECT_EQ(GetCctvFolder(), "/opt/kivo//Cctv");
}

TEST_F(InstallFoldersTest, RecordedRootIsTheRegistryValue) {
    ASSERT_TRUE(RecordInstallRoot("/home/me/.local/share/Kivo"));
    EXPECT_EQ(GetInstallRoot(), "/home/me/.local/share/Kivo");
    platform::RegKey key;
    ASSERT_EQ(platform::RegOpenKeyEx(platform::HKEY_CURRENT_USER, kKey, 0, platform::KEY_READ, key.Put()),
              platform::ERROR_SUCCESS);
}

TEST_F(InstallFoldersTest, FolderNames) {
    SetRegistry("/r");
    const struct {
        std::string (*folder)();
        const char* expected;
    } cases[] = {
        {GetBinFolder, "/r/Bin"},     {GetDataFolder, "/r/Data"}, {GetHelpFolder, "/r/Help"},
        {GetPicturesFolder, "/r/Pictures"}, {GetMovieFolder, "/r/Movie"}, {GetUndoFolder, "/r/Undo"},
        {GetCctvFolder, "/r/Cctv"},   {GetConfigFolder, "/r/Config"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.folder(), c.expected);
}

}  // namespace
