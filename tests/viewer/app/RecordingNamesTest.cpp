/*
 * Checks the rules that turn a time, a chosen path or a window handle into the file names and
 * command lines used for recordings. The functions are called directly, without a window or a
 * disk. Command lines are checked by splitting them again, so the tests hold the quoting to what
 * the receiving program would see.
 */
#include <gtest/gtest.h>

#include "platform/shell/CommandLine.h"
#include "viewer/app/RecordingNames.h"

namespace viewer {
namespace {

// The numbers are joined unpadded, so different times can share a name: day 1 at 11:05 and day 11
// at 1:05 both give Capture1115.avi.
TEST(RecordingNames, AutomaticNameIsDayHourMinuteWithoutZeros) {
    struct Case {
        int day, hour, minute;
        const char* name;
    } const cases[] = {
        {9, 10, 5, "/m/Capture9105.avi"}, {1, 11, 5, "/m/Capture1115.avi"},  {11, 1, 5, "/m/Capture1115.avi"},
        {31, 0, 0, "/m/Capture3100.avi"}, {1, 23, 59, "/m/Capture12359.avi"},
    };
    for (const Case& c : cases) {
        std::tm t{};
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        EXPECT_EQ(AutomaticRecordingName("/m", t), c.name) << c.day << " " << c.hour << ":" << c.minute;
    }
}

// A dot in a folder name counts too, so "/home/u/my.dir/clip" gets no extension.
TEST(RecordingNames, ChosenFileGetsAviOnlyWithoutAnyDot) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/clip", "/home/u/clip.avi"},
        {"/home/u/clip.mov", "/home/u/clip.mov"},
        {"/home/u/my.dir/clip", "/home/u/my.dir/clip"},
        {"/home/u/clip.avi", "/home/u/clip.avi"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ChosenRecordingFile(in), out) << in;
}

TEST(RecordingNames, ConverterLineSplitsIntoProgramRecordingAndHandle) {
    struct Case {
        std::string program, recording;
        platform::HWND window;
    } const cases[] = {
        {"/opt/Kivo/Bin/MpegPack", "/opt/Kivo/Movie/Capture9105.avi", 123},
        {"/a b/Bin/MpegPack", "/x y/my clip.avi", -42},
        {"/a/MpegPack", "/x/ends with backslash\\", 7},
    };
    for (const Case& c : cases) {
        // A trailing backslash must not swallow the closing quote, or the handle would merge into
        // the path.
        const auto args = platform::SplitCommandLine(ConverterCommandLine(c.program, c.recording, c.window));
        ASSERT_EQ(args.size(), 3u);
        EXPECT_EQ(args[0], c.program);
        EXPECT_EQ(args[1], c.recording);
        EXPECT_EQ(args[2], std::to_string(c.window));
    }
    // A quote in a path cannot add arguments.
    EXPECT_EQ(platform::SplitCommandLine(ConverterCommandLine("/p", "/x\" --evil \"y.avi", 1)).size(), 3u);
    EXPECT_EQ(platform::SplitCommandLine(EditorCommandLine("/a b/KivoEdit")),
              std::vector<std::string>{"/a b/KivoEdit"});
}

}  // namespace
}  // namespace viewer
