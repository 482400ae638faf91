// UTF-8 decoding one code point at a time and lower-casing of code points.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Text.h"

using namespace platform;

// Checks UTF-8 decoding and lower-casing against tables of single code points. DecodeUtf8 returns
// the first code point and reports its length in bytes: C3 89 gives U+00C9 and 2. Empty and
// malformed input both give value 0 and length 0, so a caller must look at the length before
// moving on.
TEST(TextTest, DecodeUtf8TakesOneCodePoint) {
    struct Case {
        const char* what;
        std::string text;
        char32_t value;
        std::size_t length;
    };
    const Case cases[] = {
        {"ASCII", "Save", U'S', 1},
        {"two bytes", "\xC3\x89t\xC3\xA9", U'\u00C9', 2},
        {"three bytes (Hangul)", "저장", U'저', 3},
        {"four bytes", "\xF0\x9F\x98\x80!", U'\U0001F600', 4},
        {"highest code point", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
        {"empty", "", 0, 0},
        {"lone continuation byte", "\x80" "a", 0, 0},
        {"truncated", "\xEC\xA0", 0, 0},
        {"continuation missing", "\xEC" "ab", 0, 0},
        {"overlong slash", "\xC0\xAF", 0, 0},
        {"overlong three bytes", "\xE0\x80\xAF", 0, 0},
        {"surrogate", "\xED\xA0\x80", 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", 0, 0},
    };
    for (const Case& c : cases) {
        // Starts at a length no case expects, so the zero of a failed decode must have been
        // written by the call.
        std::size_t length = 99;
        EXPECT_EQ(DecodeUtf8(c.text, length), c.value) << c.what;
        EXPECT_EQ(length, c.length) << c.what;
    }
}

TEST(TextTest, CharLowerMapsOneCodePoint) {
    struct Case {
        char32_t in, out;
    };
    const Case cases[] = {
        {U'S', U's'},           {U's', U's'},          {U'1', U'1'},
        {U'\u00C9', U'\u00E9'},  // É
        {U'\u0391', U'\u03B1'},  // Greek alpha
        {U'\u0416', U'\u0436'},  // Cyrillic zhe
        {U'저', U'저'},         // no case
        {U'\U00010400', U'\U00010428'},  // Deseret, outside the 16-bit plane
        {0x110000, 0x110000},   // no code point: unchanged
    };
    // The cast prints the failing code point as a number, such as 201 for U+00C9.
    for (const Case& c : cases) EXPECT_EQ(CharLower(c.in), c.out) << static_cast<unsigned>(c.in);
}
