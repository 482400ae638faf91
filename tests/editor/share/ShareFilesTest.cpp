// The share page's INI files and record fields without a window: texts from
// other computers written and read back as meant, without breaking a file.
#include <gtest/gtest.h>

#include "TempEnvironment.h"
#include "editor/share/ShareFiles.h"
#include "editor/share/ShareRecords.h"
#include "platform/profile/Profile.h"

using namespace editor::share;

namespace {

// Every name is stored under the same address, and one entry per append must come back in order,
// so entries sharing an address are not merged.
TEST(ShareFiles, HostileTextsRoundTripThroughBothFiles) {
    kivo::test::TempEnvironment env;
    const std::string book = env.Root() + "/IPEntry.ini";
    const std::string table = env.Root() + "/IPTable.ini";
    // The texts hold what INI syntax gives a meaning to: line breaks, equals signs, brackets, a
    // leading semicolon, quotes and outer blanks. The explicit length 6 keeps the part behind the
    // embedded NUL, which a plain literal would lose.
    const std::vector<std::string> texts = {
        "plain", "한글 이름", "a\nb", "a\r\nb", "x=y", "[NAME]", "]", ";comment", "%41", "%", "  both  ",
        "\"quoted\"", "'single'", std::string("nul\0in", 6), "\x01\x1f\x7f", "tab\tin", "",
    };
    for (const std::string& text : texts) ASSERT_TRUE(AppendAddressBookEntry(book, PeerEntry{"10.0.0.1", text}));
    const auto read = ReadAddressBook(book);
    ASSERT_EQ(read.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(read[i].name, texts[i]) << i;
    // A name with a line break or brackets, written raw, could start a section of its own; the
    // exact list shows that none did.
    EXPECT_EQ(platform::GetPrivateProfileSectionNames(book), (std::vector<std::string>{"IPLIST", "NAME"}));

    // The address names the table's section, so this one tries to close the header early and open
    // a second section.
    const std::string peer = "10.0.0.1]\n[x";
    // Rows count from 1, hence i + 1. The added ":x" puts a colon into each name as well.
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(WriteFileTableEntry(table, peer, static_cast<int>(i) + 1, FileEntry{texts[i] + ":x", "12"}));
    const auto files = ReadFileTable(table, peer);
    ASSERT_EQ(files.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(files[i].name, texts[i] + ":x") << i;
        EXPECT_EQ(files[i].size, "12") << i;
    }
    EXPECT_EQ(platform::GetPrivateProfileSectionNames(table).size(), 1u);
}

TEST(ShareFiles, PlainTextsAreWrittenUnchanged) {
    kivo::test::TempEnvironment env;
    const std::string book = env.Root() + "/IPEntry.ini";
    ASSERT_TRUE(AppendAddressBookEntry(book, PeerEntry{"192.168.0.10", "PEER-1_한글"}));
    const std::string text = kivo::test::TempEnvironment::ReadFile(book);
    EXPECT_NE(text.find("1=192.168.0.10"), std::string::npos) << text;
    EXPECT_NE(text.find("1=PEER-1_한글"), std::string::npos) << text;
}

TEST(ShareFiles, ListsReadUpToTheirTotalWithGapsEmpty) {
    kivo::test::TempEnvironment env;
    const std::string table = env.Root() + "/IPTable.ini";
    env.WriteFile(table, "[10.0.0.9]\nTotal=3\n1=a.jpg:1200\n3=nocolon\n4=stale.jpg:1\n[other]\nTotal=-4\n1=x:1\n");
    const auto files = ReadFileTable(table, "10.0.0.9");
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, "a.jpg");
    EXPECT_EQ(files[1].name, "");
    EXPECT_EQ(files[1].size, "");
    EXPECT_EQ(files[2].name, "");  // without a colon the whole value is the size
    EXPECT_EQ(files[2].size, "nocolon");
    EXPECT_TRUE(ReadFileTable(table, "other").empty());
    EXPECT_TRUE(ReadFileTable(table, "missing").empty());
    EXPECT_TRUE(ReadAddressBook(env.Root() + "/none.ini").empty());
    // A Total beyond any real list is read only up to the cap.
    env.WriteFile(table, "[p]\nTotal=2147483647\n");
    EXPECT_EQ(ReadFileTable(table, "p").size(), static_cast<std::size_t>(kMaxRows));
}

// A name may itself hold colons, so "12:30.jpg:800" must give "12:30.jpg" and "800". A colon at
// either end leaves that side empty.
TEST(ShareFiles, FileEntriesSplitAtTheLastColon) {
    const struct {
        const char* value;
        const char* name;
        const char* size;
    } cases[] = {{"a.jpg:1200", "a.jpg", "1200"}, {"12:30.jpg:800", "12:30.jpg", "800"}, {"1200", "", "1200"},
                 {":5", "", "5"},                 {"a:", "a", ""}};
    for (const auto& c : cases) {
        const FileEntry e = SplitFileEntry(c.value);
        EXPECT_EQ(e.name, c.name) << c.value;
        EXPECT_EQ(e.size, c.size) << c.value;
    }
}

TEST(ShareRecords, DottedAddressesAndFields) {
    for (const char* good : {"0.0.0.0", "127.0.0.2", "192.168.0.10", "255.255.255.255"}) EXPECT_TRUE(IsDottedIPv4(good)) << good;
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.0.0.1", "1.2.3.-4", "a.b.c.d", "1.2.3.4 ", " 1.2.3.4",
                            "0x7f.0.0.1", "1..2.3", "::1", "1.2.3.4/8"})
        EXPECT_FALSE(IsDottedIPv4(bad)) << bad;

    std::vector<std::uint8_t> out;
    // Fields are 15 bytes wide: the first text is cut after "E", the second gets 13 NULs, 30 bytes
    // in all.
    AppendField(out, "0123456789ABCDEFGH", kTextField);
    AppendField(out, "ab", kTextField);
    EXPECT_EQ(std::string(out.begin(), out.end()), std::string("0123456789ABCDEab") + std::string(13, '\0'));
    const std::uint8_t bytes[] = {'a', 'b', 0, 'c'};
    // The text ends at the first NUL or at the byte count, whichever comes first, so the "c"
    // behind the NUL is lost.
    EXPECT_EQ(TextOf(bytes, 4, 15), "ab");
    EXPECT_EQ(TextOf(bytes, 1, 15), "a");
    EXPECT_EQ(TextOf(nullptr, 4, 15), "");

    // Leading blanks and a sign are accepted, trailing text is ignored, and a number too large for
    // 64 bits is held at the maximum instead of wrapping.
    const struct {
        const char* text;
        bool found;
        std::int64_t value;
    } numbers[] = {{"1200", true, 1200}, {" 12ab", true, 12}, {"-3", true, -3}, {"", false, 0}, {"x1", false, 0},
                   {"99999999999999999999999", true, INT64_MAX}};
    for (const auto& n : numbers) {
        std::int64_t v = 0;
        EXPECT_EQ(LeadingNumber(n.text, v), n.found) << n.text;
        if (n.found) {
            EXPECT_EQ(v, n.value) << n.text;
        }
    }
}

}  // namespace
