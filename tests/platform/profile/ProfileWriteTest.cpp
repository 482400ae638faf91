// Writing private INI files: every other byte of the file is kept, sections
// and files are created when missing, and a refused or failed write changes
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <thread>

#include "TempEnvironment.h"
#include "platform/profile/Profile.h"

using namespace platform;
using kivo::test::TempEnvironment;

namespace {

class ProfileWriteTest : public ::testing::Test {
protected:
    std::string Read() const { return TempEnvironment::ReadFile(path); }

    TempEnvironment env;
    std::string path = env.Root() + "/book.ini";
};

struct WriteCase {
    const char* what;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

const WriteCase kWriteCases[] = {
    {"changes only the line of the key, line ends and comments kept",
     "; book\r\n[IPLIST]\r\nTotal = 1\r\n1=10.0.0.1\r\n\r\n[NAME]\r\n1=home\r\n", "iplist", "total", "2",
     "; book\r\n[IPLIST]\r\nTotal=2\r\n1=10.0.0.1\r\n\r\n[NAME]\r\n1=home\r\n"},
    {"new key goes after the section's last entry, before the blank line",
     "[IPLIST]\nTotal=1\n\n[NAME]\n1=home\n", "IPLIST", "1", "10.0.0.1",
     "[IPLIST]\nTotal=1\n1=10.0.0.1\n\n[NAME]\n1=home\n"},
    {"new key in a section without entries goes after its heading", "[A]\n[B]\nx=1\n", "A", "y", "2",
     "[A]\ny=2\n[B]\nx=1\n"},
    {"new key goes into the first copy of a section", "[A]\nx=1\n[B]\n[a]\nz=3\n", "A", "y", "2",
     "[A]\nx=1\ny=2\n[B]\n[a]\nz=3\n"},
    {"new section appended with the file's line ends", "[A]\r\nx=1\r\n", "B", "y", "2",
     "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
    {"last line without a line end gets one", "[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n"},
    {"missing section after a last line without line end", "[A]\nx=1", "B", "y", "2", "[A]\nx=1\n[B]\ny=2\n"},
    {"only the first duplicate changes", "[A]\nx=1\nx=2\n", "A", "X", "9", "[A]\nx=9\nx=2\n"},
    {"unknown lines and lines before the first section kept", "junk line\n[A]\nno equals\nx=1\n", "A", "x", "2",
     "junk line\n[A]\nno equals\nx=2\n"},
    {"UTF-8 passed through", "[사진]\n이름=하나\n", "사진", "이름", "둘", "[사진]\n이름=둘\n"},
    {"deleting a key removes every copy", "[A]\nx=1\ny=2\nX=3\n[B]\nx=4\n", "A", "x", nullptr, "[A]\ny=2\n[B]\nx=4\n"},
    {"deleting a section removes every copy with its lines",
     "[A]\nx=1\n; note\n[B]\ny=2\n\n[a]\nz=3\n[C]\n", "a", nullptr, nullptr, "[B]\ny=2\n\n[C]\n"},
};

TEST_F(ProfileWriteTest, EditsOnlyWhatItMust) {
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.what);
        env.WriteFile(path, c.before);
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, path));
        EXPECT_EQ(Read(), c.after);
    }
}

TEST_F(ProfileWriteTest, CreatesMissingFileAndReadsBack) {
    EXPECT_TRUE(WritePrivateProfileString("IPLIST", "Total", "1", path));
    EXPECT_TRUE(WritePrivateProfileString("NAME", "1", "  \"quoted\"  ", path));
    EXPECT_EQ(Read(), "[IPLIST]\nTotal=1\n[NAME]\n1=  \"quoted\"  \n");
    std::string out;
    GetPrivateProfileString("name", "1", "", out, 64, path);
    EXPECT_EQ(out, "quoted");
    EXPECT_EQ(GetPrivateProfileInt("IPLIST", "TOTAL", 0, path), 1);
}

TEST_F(ProfileWriteTest, DeletingFromMissingFileCreatesNothing) {
    EXPECT_TRUE(WritePrivateProfileString("A", "x", nullptr, path));
    EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ProfileWriteTest, RefusesWhatCannotBeWrittenAndChangesNothing) {
    const struct {
        const char* what;
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"null section", nullptr, "x", "1"},
        {"empty section", "  ", "x", "1"},
        {"']' in section", "A]B", "x", "1"},
        {"line break in section", "A\nB", "x", "1"},
        {"empty key", "A", " ", "1"},
        {"'=' in key", "A", "x=y", "1"},
        {"line break in key", "A", "x\ny", "1"},
        {"key read as a section", "A", "[x", "1"},
        {"key read as a comment", "A", ";x", "1"},
        {"line break in value", "A", "x", "1\n[B]"},
        {"carriage return in value", "A", "x", "1\r2"},
    };
    const std::string before = "[A]\nx=0\n";
    env.WriteFile(path, before);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, path));
        EXPECT_EQ(Read(), before);
    }
}

TEST_F(ProfileWriteTest, FailsWhenTheFileCannotBeWritten) {
    EXPECT_FALSE(WritePrivateProfileString("A", "x", "1", env.Root() + "/missing/book.ini")) << "folder is not made";
    EXPECT_FALSE(std::filesystem::exists(env.Root() + "/missing"));
    EXPECT_FALSE(WritePrivateProfileString("A", "x", "1", env.Root())) << "a folder is not a file";
    EXPECT_FALSE(WritePrivateProfileString("A", "x", "1", ""));
}

TEST_F(ProfileWriteTest, LeavesNoTemporaryFilesAndKeepsPermissions) {
    env.WriteFile(path, "[A]\nx=1\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(WritePrivateProfileString("A", "x", std::to_string(i).c_str(), path));

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(env.Root())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"book.ini"});
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(ProfileWriteTest, WritesThroughSymbolicLink) {
    const std::string real = env.Root() + "/real.ini";
    env.WriteFile(real, "[A]\nx=1\n");
    std::filesystem::create_symlink(real, path);
    EXPECT_TRUE(WritePrivateProfileString("A", "x", "2", path));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(TempEnvironment::ReadFile(real), "[A]\nx=2\n");
}

TEST_F(ProfileWriteTest, ConcurrentWritersLoseNoUpdate) {
    constexpr int kKeysPerWriter = 25;
    auto writer = [&](const char* prefix) {
        for (int i = 0; i < kKeysPerWriter; ++i) {
            const std::string key = prefix + std::to_string(i);
            EXPECT_TRUE(WritePrivateProfileString("A", key.c_str(), "1", path));
        }
    };
    std::thread first(writer, "a");
    std::thread second(writer, "b");
    first.join();
    second.join();
    EXPECT_EQ(GetPrivateProfileSection("A", path).size(), 2u * kKeysPerWriter);
}

}  // namespace
