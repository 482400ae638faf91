#include <gtest/gtest.h>

#include <vector>

#include "TempEnvironment.h"
#include "viewer/stamp/DigitFont.h"

namespace {

// A value for every file offset that differs from its neighbours and is never 128.
std::uint8_t FileByte(int offset) { return static_cast<std::uint8_t>(offset % 127); }

std::vector<std::uint8_t> FileBytes(int size) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) bytes[static_cast<std::size_t>(i)] = FileByte(i);
    return bytes;
}

// Whether the glyph byte read from the store is the file's byte, or
// transparent when the file stopped before it.
void ExpectStoreFromFile(const CDigitFont& font, int fileSize) {
    const auto expected = [&](int offset) { return offset < fileSize ? FileByte(offset) : std::uint8_t{128}; };
    for (int r = 0; r < 11; ++r) {
        for (int d = 0; d < 10; ++d)
            for (int c = 0; c < 7; ++c)
                ASSERT_EQ(font.Digit(d, 10 - r, c), expected(70 * r + 7 * d + c)) << "digit " << d << " row " << r;
        for (int s = 0; s < 2; ++s)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(font.Separator(s, 10 - r, c), expected(770 + 8 * r + 4 * s + c)) << "separator " << s;
    }
}

TEST(DigitFontTest, FileRowsBecomeBottomUpGlyphRowsAtTheStoreOffsets) {
    CDigitFont font;
    font.LoadFromFileBytes(FileBytes(858));
    ExpectStoreFromFile(font, 858);
    // The store's own layout: digit d row i column c at 77d + 7i + c.
    EXPECT_EQ(font.Store()[77 * 3 + 7 * 10 + 2], FileByte(7 * 3 + 2));   // file row 0 is the top row
    EXPECT_EQ(font.Store()[770 + 44 * 1 + 4 * 0 + 3], FileByte(770 + 8 * 10 + 4 + 3));
}

TEST(DigitFontTest, FileSizesFromEmptyToLonger) {
    kivo::test::TempEnvironment env;
    for (const int size : {0, 1, 69, 70, 500, 770, 800, 857, 858, 2000}) {
        const std::string path = env.Root() + "/font" + std::to_string(size) + ".dat";
        const std::vector<std::uint8_t> bytes = FileBytes(size);
        env.WriteFile(path, std::string(bytes.begin(), bytes.end()));
        CDigitFont font;
        EXPECT_TRUE(font.Load(path)) << size;
        ExpectStoreFromFile(font, size < 858 ? size : 858);
    }
}

TEST(DigitFontTest, MissingFileLeavesEverythingTransparent) {
    kivo::test::TempEnvironment env;
    CDigitFont font;
    font.LoadFromFileBytes(FileBytes(858));
    EXPECT_FALSE(font.Load(env.Root() + "/no-such-font.dat"));
    for (const std::uint8_t v : font.Store()) ASSERT_EQ(v, 128);
}

}  // namespace
