#include <gtest/gtest.h>

#include "platform/shell/CommandLine.h"

namespace {

using Args = std::vector<std::string>;

struct Case {
    const char* name;
    const char* line;
    Args expected;
};

class SplitCommandLineTest : public testing::TestWithParam<Case> {};

TEST_P(SplitCommandLineTest, Splits) {
    EXPECT_EQ(platform::SplitCommandLine(GetParam().line), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    WindowsRules, SplitCommandLineTest,
    testing::Values(
        Case{"Plain", "MpegPack x.avi 123", {"MpegPack", "x.avi", "123"}},
        Case{"QuotedPathWithBlanks", R"("/opt/Kivo/Bin/MpegPack" "C:/a b/x.avi" 123)",
             {"/opt/Kivo/Bin/MpegPack", "C:/a b/x.avi", "123"}},
        Case{"RunsOfBlanksAndTabs", "  a \t  b   ", {"a", "b"}},
        Case{"Empty", "", {}},
        Case{"OnlyBlanks", " \t ", {}},
        Case{"EmptyQuotedArgument", R"(a "" b)", {"a", "", "b"}},
        Case{"TrailingEmptyQuotedArgument", R"(a "")", {"a", ""}},
        Case{"QuotedAndPlainPartsJoin", R"(ab"c d"e f)", {"abc de", "f"}},
        Case{"DoubledQuoteInsideQuotes", R"("say ""hi"" now")", {R"(say "hi" now)"}},
        Case{"EscapedQuote", R"(a\"b c)", {R"(a"b)", "c"}},
        Case{"EvenBackslashesThenQuote", R"(a\\"b c" d)", {R"(a\b c)", "d"}},
        Case{"OddBackslashesThenQuote", R"(a\\\"b)", {R"(a\"b)"}},
        Case{"BackslashesNotBeforeAQuote", R"(C:\dir\x.avi a\\b)", {R"(C:\dir\x.avi)", R"(a\\b)"}},
        Case{"QuotedTrailingBackslash", R"("C:\dir\\" 5)", {R"(C:\dir\)", "5"}},
        Case{"UnterminatedQuote", R"(a "b c)", {"a", "b c"}},
        Case{"Hangul", R"("/사진/새 폴더/x.avi" -7)", {"/사진/새 폴더/x.avi", "-7"}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
