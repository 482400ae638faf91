// The number box: the leading integer of what is typed, and the two ways a
// position is written into the box.
#include <gtest/gtest.h>

#include <climits>

#include "effects/NumberBox.h"

TEST(NumberBoxTest, LeadingIntegerOfTypedText) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"-12abc", -12}, {"20", 20}, {"  7", 7}, {"\t-3", -3}, {"+9", 9}, {"abc", 0}, {"", 0},
        {"-", 0},        {"+-4", 0}, {"4 5", 4}, {" 45.00", 45}, {"-45.00", -45},
        {"99999999999999999999", INT_MAX}, {"-99999999999999999999", INT_MIN}, {"2147483648", INT_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(LeadingInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberBoxTest, PositionsAreWrittenAsTheDialogsShowThem) {
    EXPECT_EQ(PositionText(-100), "-100");
    EXPECT_EQ(RotationText(450), "450.00");
    EXPECT_EQ(RotationText(0), "  0.00");
    EXPECT_EQ(RotationText(45), " 45.00");
    EXPECT_EQ(RotationText(-3600), "-3600.00");
    // What the box shows reads back as the same position.
    for (int position : {-3600, -45, 0, 7, 450, 3600}) EXPECT_EQ(LeadingInteger(RotationText(position)), position);
}
