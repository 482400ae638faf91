// The traffic log: levels, the dump layout and the settings file re-read.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "share/protocol/TrafficLog.h"
#include "tests/support/TempEnvironment.h"

namespace share {
namespace {

// Each test has its own folder and a log that starts without a Config.ini. Tests change the level
// by rewriting that file and judge the result by Level or by the raw bytes of Comm.log.
class TrafficLogTest : public ::testing::Test {
protected:
    // Replaces the whole file. A trailing space in the value changes the file's size but not the
    // number read from it.
    void SetLevel(const std::string& value) { env.WriteFile(Settings(), "[COMMMGR]\nSHOW=" + value + "\n"); }
    std::string Settings() const { return env.Root() + "/Config.ini"; }
    std::string Log() const { return kivo::test::TempEnvironment::ReadFile(env.Root() + "/Comm.log"); }
    bool LogExists() const { return std::filesystem::exists(env.Root() + "/Comm.log"); }

    kivo::test::TempEnvironment env;
    TrafficLog log{env.Root()};
};

// Two more than the ten bytes a dump line holds, so one array gives a full line, a partial one or
// both.
const std::uint8_t kTwelve[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B'};

// The offset counts in decimal, ten to a line. After exactly ten bytes the next offset is still
// written, with nothing behind it. A partial line shows its control bytes raw, so 0x0A really
// breaks the line, and the bytes 0x80 and 0xFF appear as spaces.
TEST(TrafficLogFormat, DumpLayouts) {
    const std::uint8_t control[] = {7, 0, 0, 0, 0, '1', 0};
    const std::uint8_t high[] = {0x41, 0x80, 0xFF, 0x0A};
    const struct {
        const char* what;
        const std::uint8_t* data;
        std::size_t count;
        std::string expected;
    } cases[] = {
        {"twelve bytes", kTwelve, 12,
         "Recv Data\n[00000000]  [30][31][32][33][34][35][36][37][38][39]\t0123456789\n"
         "[00000010]  [41][42]\tAB\n\nWrite Data End===============(12)\n"},
        {"exactly ten", kTwelve, 10,
         "Recv Data\n[00000000]  [30][31][32][33][34][35][36][37][38][39]\t0123456789\n"
         "[00000010]  \nWrite Data End===============(10)\n"},
        {"a control packet", control, 7,
         "Recv Data\n[00000000]  [07][00][00][00][00][31][00]\t" + std::string("\x07\0\0\0\0" "1\0", 7) +
             "\n\nWrite Data End===============(7)\n"},
        {"high bytes on a partial line", high, 4,
         "Recv Data\n[00000000]  [41][80][ff][0a]\tA  \n\n\nWrite Data End===============(4)\n"},
        {"nothing", kTwelve, 0, "Recv Data\n[00000000]  \nWrite Data End===============(0)\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(TrafficLog::FormatDump(c.data, c.count), c.expected) << c.what;
}

TEST(TrafficLogFormat, FullLinesShowUnprintableBytesAsDots) {
    // Covers both edges of the printable range: 0x1F and 0x7F become dots, while the space (0x20)
    // and '~' (0x7E) stay.
    const std::uint8_t bytes[] = {'a', 0, 0x7F, 0x80, 0x1F, ' ', '~', 0xFF, '\t', 'z'};
    const std::string dump = TrafficLog::FormatDump(bytes, 10);
    EXPECT_NE(dump.find("\ta.... ~..z\n[00000010]  "), std::string::npos) << dump;
}

TEST(TrafficLogFormat, TimeStampHasTwoDigitYear) {
    const std::string stamp = TrafficLog::TimeStamp(std::time(nullptr));
    EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\[\d\d/\d\d/\d\d \d\d:\d\d:\d\d\] - )"))) << stamp;
}

TEST_F(TrafficLogTest, LevelZeroOrNoSettingsLeavesTheLogUntouched) {
    // With no settings file yet, the level counts as 0.
    log.WriteLog("line");
    log.DumpPacket(kTwelve, 12, TrafficLog::Role::Client);
    EXPECT_FALSE(LogExists());
    SetLevel("0");
    log.WriteLog("line");
    log.DumpPacket(kTwelve, 12, TrafficLog::Role::Client);
    EXPECT_FALSE(LogExists());
}

TEST_F(TrafficLogTest, LevelOneWritesLinesAndHeadedDumpsWithCrLf) {
    SetLevel("1");
    // The %d must come out unchanged: the line is text, not a format string.
    log.WriteLog("100%d done");
    log.DumpPacket(kTwelve, 2, TrafficLog::Role::Server);
    const std::string text = Log();
    // regex_match has to cover the whole log, so an extra line or a bare line feed fails the test.
    // FormatDump itself ends lines with \n; in the file they are \r\n.
    const std::regex expected(
        R"(\[\d\d/\d\d/\d\d \d\d:\d\d:\d\d\] - 100%d done\r\n)"
        R"(\[\d\d/\d\d/\d\d \d\d:\d\d:\d\d\] - WriteData \[Server\] >>\r\n)"
        R"(Recv Data\r\n\[00000000\]  \[30\]\[31\]\t01\r\n\r\nWrite Data End===============\(2\)\r\n)");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST_F(TrafficLogTest, OtherLevelsWriteDumpsWithoutHeadingAndNoLines) {
    SetLevel("2");
    log.WriteLog("not written");
    log.DumpPacket(kTwelve, 1, TrafficLog::Role::Client);
    // Compared exactly, so neither a time stamp nor the "WriteData" heading may appear at this
    // level.
    EXPECT_EQ(Log(), "Recv Data\r\n[00000000]  [30]\t0\r\n\r\nWrite Data End===============(1)\r\n");
}

TEST_F(TrafficLogTest, ChangedSettingsTakeEffectAtTheNextEntry) {
    SetLevel("1");
    EXPECT_EQ(log.Level(), 1);
    SetLevel("0 ");  // another size, so the change shows even within one time-stamp tick
    EXPECT_EQ(log.Level(), 0);
    std::filesystem::remove(Settings());
    EXPECT_EQ(log.Level(), 0);
    SetLevel("7");
    // The number is returned as read, not limited to the levels 0 to 2.
    EXPECT_EQ(log.Level(), 7);
}

TEST_F(TrafficLogTest, AHoldKeepsTheLevelOfItsFirstLook) {
    SetLevel("1");
    {
        // While the hold lives, the level found by the first Level call stays in force, so a
        // settings change cannot take effect halfway through. When the block ends, the next call
        // reads the file again.
        const TrafficLog::Hold hold(log);
        EXPECT_EQ(log.Level(), 1);
        SetLevel("0 ");
        EXPECT_EQ(log.Level(), 1);
    }
    EXPECT_EQ(log.Level(), 0);
}

// Watched, entries reuse the level last read until a notice about the
// settings file is taken, so a change shows exactly when the loop passes it on.
TEST_F(TrafficLogTest, AWatchedLogLooksAgainOnlyAfterANotice) {
    SetLevel("1");
    // A negative result would mean that no watch was set up.
    ASSERT_GE(log.WatchSettings(), 0);
    EXPECT_EQ(log.Level(), 1);
    SetLevel("0 ");
    EXPECT_EQ(log.Level(), 1) << "no notice taken yet";
    log.SettingsTouched();
    EXPECT_EQ(log.Level(), 0);
    std::filesystem::remove(Settings());
    log.SettingsTouched();
    EXPECT_EQ(log.Level(), 0);
    // The watch outlasts the file: after Config.ini was removed and made again, a notice still
    // brings the new level.
    SetLevel("7");
    log.SettingsTouched();
    EXPECT_EQ(log.Level(), 7);
}

TEST_F(TrafficLogTest, OtherFilesOfTheFolderAreNoNotice) {
    SetLevel("1");
    ASSERT_GE(log.WatchSettings(), 0);
    // This look stores the level 1 that the last check expects to find again. The settings were
    // written before the watch began, so that write leaves no notice behind.
    EXPECT_EQ(log.Level(), 1);
    log.WriteLog("appended to Comm.log beside the settings");
    env.WriteFile(env.Root() + "/Other.ini", "x");
    log.SettingsTouched();
    // Changed behind the watch's back (its notices were taken above): still the old level.
    SetLevel("0 ");
    EXPECT_EQ(log.Level(), 1);
}

// A folder that goes away takes the watch with it: the log goes back to a
// look at every entry rather than missing later changes.
TEST_F(TrafficLogTest, ALostWatchFallsBackToALookPerEntry) {
    // A folder of its own, so that it can be removed while the test environment stays.
    const std::string folder = env.Root() + "/Config";
    std::filesystem::create_directories(folder);
    TrafficLog watched(folder);
    ASSERT_GE(watched.WatchSettings(), 0);
    EXPECT_EQ(watched.Level(), 0);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Taking the notices is what lets the log learn that its watch is gone; the new folder of the
    // same name is not watched.
    watched.SettingsTouched();
    env.WriteFile(folder + "/Config.ini", "[COMMMGR]\nSHOW=2\n");
    EXPECT_EQ(watched.Level(), 2);
    env.WriteFile(folder + "/Config.ini", "[COMMMGR]\nSHOW=1 \n");
    // No SettingsTouched comes between these changes, so both levels are found by looking at the
    // file itself.
    EXPECT_EQ(watched.Level(), 1);
}

TEST_F(TrafficLogTest, AMissingFolderCannotBeWatched) {
    TrafficLog missing(env.Root() + "/nowhere");
    // The failed watch leaves the log usable: Level still answers, with 0 because there is no
    // settings file.
    EXPECT_EQ(missing.WatchSettings(), -1);
    missing.SettingsTouched();  // harmless without a watch
    EXPECT_EQ(missing.Level(), 0);
}

}  // namespace
}  // namespace share
