// The runtime folder must be private to this user before any socket goes in it.
#include "platform/ipc/Hub.h"
#include "platform/ipc/RuntimeFolder.h"

#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::ipc;

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class RuntimeFolderTest : public ::testing::Test {
protected:
    kivo::test::TempEnvironment env;
    std::string folder = env.RuntimeDir() + "/kivo";
};

}  // namespace

TEST_F(RuntimeFolderTest, LivesUnderTheUsersRuntimeDirOrElseInTmp) {
    EXPECT_EQ(RuntimeFolder::Path(), folder);
    qputenv("XDG_RUNTIME_DIR", "relative/dir");
    EXPECT_EQ(RuntimeFolder::Path(), "/tmp/kivo-" + std::to_string(::geteuid()));
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(RuntimeFolder::Path(), "/tmp/kivo-" + std::to_string(::geteuid()));
}

TEST_F(RuntimeFolderTest, CreatesAMissingFolderPrivateToTheUser) {
    std::string error;
    EXPECT_EQ(RuntimeFolder::Prepare(&error), folder) << error;
    EXPECT_EQ(ModeOf(folder), static_cast<mode_t>(0700));
    // Preparing again accepts what it made.
    EXPECT_EQ(RuntimeFolder::Prepare(&error), folder) << error;
}

TEST_F(RuntimeFolderTest, RefusesAFolderOthersCouldReachOrSwap) {
    const std::string elsewhere = env.Root() + "/elsewhere";
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"world writable", [&] { ::mkdir(folder.c_str(), 0700); ::chmod(folder.c_str(), 0777); }},
        {"group readable", [&] { ::mkdir(folder.c_str(), 0700); ::chmod(folder.c_str(), 0750); }},
        {"other executable", [&] { ::mkdir(folder.c_str(), 0700); ::chmod(folder.c_str(), 0701); }},
        {"symbolic link to a private folder", [&] { ASSERT_EQ(::symlink(elsewhere.c_str(), folder.c_str()), 0); }},
        {"plain file", [&] { env.WriteFile(folder, "x"); ::chmod(folder.c_str(), 0600); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        std::string error;
        EXPECT_EQ(RuntimeFolder::Prepare(&error), "");
        EXPECT_NE(error.find(folder), std::string::npos) << error;
        ::unlink(folder.c_str());
        ::rmdir(folder.c_str());
    }
}

TEST_F(RuntimeFolderTest, RefusesAFolderOfAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a folder away needs root";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    std::string error;
    EXPECT_EQ(RuntimeFolder::Prepare(&error), "");
    EXPECT_NE(error.find("another user"), std::string::npos) << error;
}

TEST_F(RuntimeFolderTest, HubDoesNotStartInAnUnsafeFolder) {
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ::chmod(folder.c_str(), 0777);
    auto& hub = Hub::Instance();
    EXPECT_FALSE(hub.Start({}));
    EXPECT_FALSE(hub.Running());
    EXPECT_NE(hub.LastError().find("mode"), std::string::npos) << hub.LastError();
    EXPECT_TRUE(QDir(QString::fromStdString(folder)).isEmpty());
}
