// Reading private INI files: lookup rules, defaults, the size limit and the
// name lists.
#include <gtest/gtest.h>

#include <climits>

#include "TempEnvironment.h"
#include "platform/profile/Profile.h"

using namespace platform;
using namespace std::string_literals;

namespace {

constexpr const char* kSample =
    "; settings of the camera\n"
    "Stray=before any section\n"
    "[Camera]\n"
    "Name=Kivo\n"
    "  Spaced Key  =   spaced value   \n"
    "Quoted=\"  keep inner blanks  \"\n"
    "Single='single'\n"
    "Mismatched=\"left only\n"
    "Inner=a \"b\" c\n"
    "Empty=\n"
    "Dup=first\n"
    "Dup=second\n"
    "Korean=한글 사진\n"
    ";Commented=yes\n"
    "NoEquals\n"
    "Number=42\r\n"
    "Negative=-7\n"
    "Trailing= 12ab\n"
    "Letters=ab\n"
    "Huge=99999999999\n"
    "QuotedNumber=\"5\"\n"
    "[사진]\n"
    "폴더=/home/사진\n"
    "[ camera ]\n"
    "Late=from second copy\n"
    "Dup=third\n";

class ProfileReadTest : public ::testing::Test {
protected:
    void SetUp() override { env.WriteFile(path, kSample); }

    kivo::test::TempEnvironment env;
    std::string path = env.Root() + "/sample.ini";
};

struct ReadCase {
    const char* what;
    const char* section;
    const char* key;
    const char* def;
    DWORD size;
    const char* expected;
};

const ReadCase kReadCases[] = {
    {"exact names", "Camera", "Name", "x", 64, "Kivo"},
    {"section and key without regard to case", "CAMERA", "nAME", "x", 64, "Kivo"},
    {"blanks around key and value trimmed", "camera", "spaced key", "x", 64, "spaced value"},
    {"blanks around the asked names ignored", " Camera ", " Name ", "x", 64, "Kivo"},
    {"double quotes removed, inner blanks kept", "Camera", "Quoted", "x", 64, "  keep inner blanks  "},
    {"single quotes removed", "Camera", "Single", "x", 64, "single"},
    {"unmatched quote kept", "Camera", "Mismatched", "x", 64, "\"left only"},
    {"quotes inside kept", "Camera", "Inner", "x", 64, "a \"b\" c"},
    {"present empty value is not the default", "Camera", "Empty", "x", 64, ""},
    {"first duplicate wins", "Camera", "Dup", "x", 64, "first"},
    {"second copy of a section is read", "Camera", "Late", "x", 64, "from second copy"},
    {"UTF-8 value unchanged", "Camera", "Korean", "x", 64, "한글 사진"},
    {"UTF-8 section and key", "사진", "폴더", "x", 64, "/home/사진"},
    {"CRLF line end not part of the value", "Camera", "Number", "x", 64, "42"},
    {"commented entry is not read", "Camera", ";Commented", "dflt", 64, "dflt"},
    {"line without '=' is not a key", "Camera", "NoEquals", "dflt", 64, "dflt"},
    {"entry before the first section is not read", "", "Stray", "dflt", 64, "dflt"},
    {"missing key gives the default", "Camera", "Nothing", "dflt", 64, "dflt"},
    {"missing section gives the default", "Nothing", "Name", "dflt", 64, "dflt"},
    {"null default is empty", "Camera", "Nothing", nullptr, 64, ""},
    {"default loses trailing blanks", "Camera", "Nothing", "dflt \t ", 64, "dflt"},
    {"value cut to size - 1", "Camera", "Name", "x", 3, "Ki"},
    {"value exactly fitting", "Camera", "Name", "x", 5, "Kivo"},
    {"default cut to size - 1", "Camera", "Nothing", "default", 4, "def"},
    {"size 1 gives nothing", "Camera", "Name", "x", 1, ""},
    {"size 0 gives nothing", "Camera", "Name", "x", 0, ""},
};

TEST_F(ProfileReadTest, ReadsValuesByTheProfileRules) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.what);
        std::string out = "garbage";
        const DWORD length = GetPrivateProfileString(c.section, c.key, c.def, out, c.size, path);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(length, out.size());
    }
}

TEST_F(ProfileReadTest, MissingOrUnreadableFileGivesDefaults) {
    for (const std::string& file : {env.Root() + "/none.ini", env.Root() + "/no/such/folder.ini", env.Root(),
                                    std::string()}) {
        SCOPED_TRACE(file);
        std::string out;
        EXPECT_EQ(GetPrivateProfileString("Camera", "Name", "dflt", out, 64, file), 4u);
        EXPECT_EQ(out, "dflt");
        EXPECT_EQ(GetPrivateProfileInt("Camera", "Number", 9, file), 9);
        EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "dflt", out, 64, file), 0u);
        EXPECT_TRUE(GetPrivateProfileSectionNames(file).empty());
    }
}

TEST_F(ProfileReadTest, ReadsIntegersAsWindowsDoes) {
    const struct {
        const char* key;
        int expected;
    } cases[] = {
        {"Number", 42}, {"Negative", -7}, {"Trailing", 12}, {"Letters", 0},
        {"Empty", 5},   {"Nothing", 5},   {"Huge", INT_MAX}, {"QuotedNumber", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GetPrivateProfileInt("Camera", c.key, 5, path), c.expected);
    }
}

TEST_F(ProfileReadTest, NullSectionListsSectionNamesOnce) {
    std::string out;
    const DWORD length = GetPrivateProfileString(nullptr, "ignored", "dflt", out, 1024, path);
    EXPECT_EQ(out, "Camera\0사진\0"s);
    EXPECT_EQ(length, out.size());
    EXPECT_EQ(GetPrivateProfileSectionNames(path), (std::vector<std::string>{"Camera", "사진"}));
}

TEST_F(ProfileReadTest, NullKeyListsKeysOfEveryCopyOfTheSection) {
    std::string out;
    GetPrivateProfileString("사진", nullptr, "dflt", out, 1024, path);
    EXPECT_EQ(out, "폴더\0"s);

    GetPrivateProfileString("camera", nullptr, "dflt", out, 1024, path);
    EXPECT_TRUE(out.starts_with("Name\0Spaced Key\0Quoted\0"s));
    EXPECT_TRUE(out.ends_with("QuotedNumber\0Late\0"s));
    EXPECT_EQ(out.find("\0Dup\0"s), out.rfind("\0Dup\0"s)) << "Dup listed twice";

    EXPECT_EQ(GetPrivateProfileString("Nothing", nullptr, "dflt", out, 1024, path), 0u);
    EXPECT_EQ(out, "");
}

TEST_F(ProfileReadTest, ListTooLongIsCutAndStillEndsInTwoZeros) {
    std::string out;
    // "Camera\0사진\0\0" needs 15 bytes; 10 hold "Camera\0", one byte of the next name and two zeros.
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, nullptr, out, 10, path), 8u);
    EXPECT_EQ(out, "Camera\0\xEC\0"s);
    EXPECT_EQ(out.c_str()[out.size()], '\0');

    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, nullptr, out, 15, path), 14u) << "exactly fitting";
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, nullptr, out, 1, path), 0u);
    EXPECT_EQ(out, "");
}

TEST_F(ProfileReadTest, SectionGivesPairsInFileOrder) {
    const auto entries = GetPrivateProfileSection("사진", path);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], (std::pair<std::string, std::string>{"폴더", "/home/사진"}));
    const auto camera = GetPrivateProfileSection("Camera", path);
    ASSERT_FALSE(camera.empty());
    EXPECT_EQ(camera.back(), (std::pair<std::string, std::string>{"Late", "from second copy"}));
    EXPECT_TRUE(GetPrivateProfileSection(nullptr, path).empty());
}

}  // namespace
