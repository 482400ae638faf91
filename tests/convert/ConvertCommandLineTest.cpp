/*
 * Runs a table of argument lists through ConvertCommandLine::Parse and checks the path and window
 * handle it returns, including missing arguments, malformed numbers and the path length limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/ConvertCommandLine.h"
#include "convert/ConvertResources.h"

namespace {

TEST(ConvertCommandLineTest, Cases) {
    // Both strings must outlive the table, whose args keep their c_str pointers.
    const std::string longPath(kMaxAviPath + 1, 'a');
    const std::string fullPath(kMaxAviPath, 'b');
    const struct {
        std::vector<const char*> args;
        std::string path;
        platform::HWND notify;
    } cases[] = {
        {{"MpegPack"}, "", 0},
        {{"MpegPack", "/m/a.avi"}, "", 0},                      // one argument alone is ignored
        {{"MpegPack", "/m/a.avi", "12345"}, "/m/a.avi", 12345},
        {{"MpegPack", "/m/my movie.avi", "-7"}, "/m/my movie.avi", -7},
        {{"MpegPack", "/m/a.avi", "window"}, "/m/a.avi", 0},    // no number reads as 0
        {{"MpegPack", "/m/a.avi", "42abc", "extra"}, "/m/a.avi", 42},
        {{"MpegPack", "/m/a.avi", "81604378625"}, "/m/a.avi", 81604378625},  // 64-bit handles
        {{"MpegPack", fullPath.c_str(), "1"}, fullPath, 1},
        {{"MpegPack", longPath.c_str(), "1"}, "", 1},           // refused, not cut to another name
    };
    for (const auto& c : cases) {
        // Unlike a real argv, the vector has no closing null, so Parse must stay within the count,
        // which includes the program name: 3 for a path and a handle.
        const ConvertCommandLine line = ConvertCommandLine::Parse(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(line.aviPath, c.path) << c.args.size();
        EXPECT_EQ(line.notify, c.notify) << c.args.size();
    }
}

}  // namespace
