#include <gtest/gtest.h>

#include "platform/dialogs/FileFilter.h"

namespace {

using platform::FileFilter;

struct ParseCase {
    const char* name;
    const char* text;
    std::vector<FileFilter> expected;
};

class FileFilterParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(FileFilterParseTest, Parses) {
    EXPECT_EQ(platform::ParseFileFilter(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    MfcFilters, FileFilterParseTest,
    testing::Values(
        ParseCase{"TwoPairs", "JPEG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp||",
                  {{"JPEG (*.jpg)", {"*.jpg"}}, {"BMP (*.bmp)", {"*.bmp"}}}},
        ParseCase{"SeveralPatterns", "All(*.*)|*.*|MPEG-1 File|*.mpg;*.m1v||",
                  {{"All(*.*)", {"*.*"}}, {"MPEG-1 File", {"*.mpg", "*.m1v"}}}},
        ParseCase{"PatternsTrimmedEmptyDropped", "Pics| *.jpg ; ;*.bmp;||", {{"Pics", {"*.jpg", "*.bmp"}}}},
        ParseCase{"NoClosingBars", "Movies|*.avi", {{"Movies", {"*.avi"}}}},
        ParseCase{"DoubleBarEndsTheList", "A|*.a||B|*.b||", {{"A", {"*.a"}}}},
        ParseCase{"DescriptionWithoutPatterns", "A|*.a|B", {{"A", {"*.a"}}}},
        ParseCase{"PatternListOfBlanks", "A| ; |B|*.b||", {}},
        ParseCase{"EmptyDescriptionFirst", "|*.a||", {}},
        ParseCase{"NoBars", "JPEG", {}},
        ParseCase{"Empty", "", {}},
        ParseCase{"Korean", "그림 파일|*.jpg||", {{"그림 파일", {"*.jpg"}}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(FileFilterTest, QtNameFilterJoinsPatternsAndWidensStarDotStar) {
    EXPECT_EQ(platform::ToQtNameFilter({"Movies", {"*.mpg", "*.m1v"}}), "Movies (*.mpg *.m1v)");
    EXPECT_EQ(platform::ToQtNameFilter({"All(*.*)", {"*.*"}}), "All(*.*) (*)");
}

}  // namespace
