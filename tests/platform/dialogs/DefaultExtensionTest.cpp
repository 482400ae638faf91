#include <gtest/gtest.h>

#include "platform/dialogs/DefaultExtension.h"

namespace {

struct Case {
    const char* typed;
    const char* defaultExt;
    const char* expected;
};

class DefaultExtensionTest : public testing::TestWithParam<Case> {};

TEST_P(DefaultExtensionTest, AppendsOnlyWhenTheNameHasNoExtension) {
    const Case& c = GetParam();
    EXPECT_EQ(platform::ApplyDefaultExtension(c.typed, c.defaultExt), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    TypedNames, DefaultExtensionTest,
    testing::Values(Case{"/m/clip", "avi", "/m/clip.avi"},
                    Case{"clip", "avi", "clip.avi"},
                    Case{"/m/clip.mov", "avi", "/m/clip.mov"},
                    Case{"/m/clip.AVI", "avi", "/m/clip.AVI"},
                    Case{"/my.dir/clip", "avi", "/my.dir/clip.avi"},   // a dot in a folder does not count
                    Case{"/m/clip.", "avi", "/m/clip."},               // a trailing dot is an extension, kept as typed
                    Case{"/m/.hidden", "avi", "/m/.hidden"},
                    Case{"/m/a.b.c", "avi", "/m/a.b.c"},
                    Case{"/m/clip", ".avi", "/m/clip.avi"},            // the leading dot is optional
                    Case{"/m/clip", "", "/m/clip"},                    // no default extension
                    Case{"/m/clip", ".", "/m/clip"},
                    Case{"/m/folder/", "avi", "/m/folder/"},
                    Case{"", "avi", ""},
                    Case{"/m/사진", "jpg", "/m/사진.jpg"}));

}  // namespace
