// The popup menu's arithmetic: rows, placing in the work area, hit testing
// and the choice by a typed character.
#include <gtest/gtest.h>

#include "viewer/menu/PopupMenuLayout.h"

using Item = CSkinPopupMenu::Item;
using platform::POINT;
using platform::RECT;
using platform::SIZE;

namespace {

// The two leading zeros are the row's top and height, which LayoutItems fills in later; the -1 at
// the end stands for no icon.
Item Entry(int flags, std::string text, int id = 1) { return Item{0, 0, flags, std::move(text), id, -1}; }
Item Separator() { return Item{0, 0, CSkinPopupMenu::kSeparator, "", 0, -1}; }

// A text is as wide as it has bytes times 7, bold ones times 9.
int FakeWidth(const Item& item) {
    // A fixed width per byte makes the expected sizes exact, whatever fonts are installed: "Open"
    // is 28 wide, or 36 when bold.
    return static_cast<int>(item.text.size()) * ((item.flags & CSkinPopupMenu::kBold) ? 9 : 7);
}

// Three items and a separator: tops 3, 20, 25, 42; window 5 + 17 + 17 + 5 + 17 high.
std::vector<Item> ThreeRows() {
    return {Entry(0, "Open", 1), Separator(), Entry(CSkinPopupMenu::kDisabled, "Off", 2), Entry(0, "Last", 3)};
}

}  // namespace

// Each row starts where the one before it ends: 3 + 17 = 20, 20 + 5 = 25, 25 + 17 = 42. Tops and
// heights are written into the items, while the window size is the return value.
TEST(PopupMenuLayout, RowsAreSeventeenHighAndSeparatorsFiveFromTopThree) {
    std::vector<Item> items = ThreeRows();
    const SIZE size = popup_menu::LayoutItems(items, FakeWidth);
    const int tops[] = {3, 20, 25, 42};
    const int heights[] = {17, 5, 17, 17};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].top, tops[i]) << i;
        EXPECT_EQ(items[i].height, heights[i]) << i;
    }
    // The rows add up to 17 + 5 + 17 + 17 = 56, between a top margin of 3 and a bottom margin of
    // 2. The widest text has four bytes at 7 each, so the window is 70 by 61.
    EXPECT_EQ(size.cy, 3 + 56 + 2);
    EXPECT_EQ(size.cx, 4 * 7 + 42);
}

// A byte count alone would pick "Longer", so the width has to come from each item's own flags: the
// result is 45 + 42 = 87.
TEST(PopupMenuLayout, WidthFollowsTheWidestTextInItsOwnFont) {
    std::vector<Item> items = {Entry(0, "Longer"), Entry(CSkinPopupMenu::kBold, "Bold!")};
    EXPECT_EQ(popup_menu::LayoutItems(items, FakeWidth).cx, 5 * 9 + 42);  // 45 bold beats 42 normal
}

TEST(PopupMenuLayout, SeparatorsAreNotMeasured) {
    std::vector<Item> items = {Separator(), Separator()};
    int measured = 0;
    // The callback counts its calls and returns 100, so a measured separator would show twice, in
    // the count and as a width of 142.
    const SIZE size = popup_menu::LayoutItems(items, [&](const Item&) { return ++measured, 100; });
    EXPECT_EQ(measured, 0);
    // The height is 3 + 5 + 5 + 2. The extra parentheses keep the macro from splitting its
    // arguments at the comma inside the braces.
    EXPECT_EQ(size, (SIZE{42, 15}));
}

TEST(PopupMenuLayout, NoItemsGiveFortyTwoByFive) {
    std::vector<Item> items;
    EXPECT_EQ(popup_menu::LayoutItems(items, FakeWidth), (SIZE{42, 5}));
}

TEST(PopupMenuLayout, WorkAreaClamping) {
    struct Case {
        const char* what;
        POINT at;
        SIZE size;
        RECT work;
        POINT expected;
    };
    const RECT work{0, 0, 800, 600};
    // A menu that runs over is moved back until its far edge meets the work area's edge: 790
    // becomes 800 - 50 = 750. One too wide for that would land at 800 - 900 = -100 and is held at
    // 0 instead. The last case runs over neither far edge, so its negative x stays.
    const Case cases[] = {
        {"fits", {100, 100}, {50, 40}, work, {100, 100}},
        {"touches the right edge exactly", {750, 100}, {50, 40}, work, {750, 100}},
        {"one past the right edge", {751, 100}, {50, 40}, work, {750, 100}},
        {"past the bottom edge", {100, 590}, {50, 40}, work, {100, 560}},
        {"past both", {790, 590}, {50, 40}, work, {750, 560}},
        {"wider than the work area", {10, 10}, {900, 40}, work, {0, 10}},
        {"taller than the work area", {10, 10}, {50, 700}, work, {10, 0}},
        {"panel on the right", {1000, 50}, {100, 40}, RECT{0, 0, 1024, 768}, {924, 50}},
        {"panel at the bottom", {20, 740}, {100, 40}, RECT{0, 0, 1024, 740}, {20, 700}},
        {"left of the screen is kept", {-30, 100}, {50, 40}, work, {-30, 100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(popup_menu::ClampToWorkArea(c.at, c.size, c.work), c.expected) << c.what;
    }
}

TEST(PopupMenuLayout, HitTest) {
    std::vector<Item> items = ThreeRows();
    const SIZE size = popup_menu::LayoutItems(items, FakeWidth);  // 70 x 61
    const RECT client{0, 0, size.cx, size.cy};
    struct Case {
        const char* what;
        POINT p;
        int expected;
        bool outside;
    };
    // The rows cover y from 3 to 59. A point can be inside the client and still hit no row, as on
    // a disabled row or in the bottom margin. A row begins just below its top, so y = 3 hits
    // nothing and y = 4 hits row 0.
    const Case cases[] = {
        {"first row", {10, 10}, 0, false},
        {"left margin x = 2", {2, 10}, -1, true},
        {"x = 3 is inside", {3, 10}, 0, false},
        {"top margin y = 2", {10, 2}, -1, true},
        {"top edge of the first row", {10, 3}, -1, false},
        {"y = 4 is in the first row", {10, 4}, 0, false},
        {"separator can be hit", {10, 22}, 1, false},
        {"disabled row is never hit", {10, 30}, -1, false},
        {"last row", {10, 50}, 3, false},
        {"right edge x = width is still inside", {70, 50}, 3, false},
        {"past the right", {71, 50}, -1, true},
        {"in the bottom margin", {10, 60}, -1, false},
        {"past the bottom", {10, 62}, -1, true},
        {"negative coordinates", {-5, -5}, -1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(popup_menu::HitTest(items, client, c.p), c.expected) << c.what;
        EXPECT_EQ(popup_menu::IsOutside(client, c.p), c.outside) << c.what;
    }
}

TEST(PopupMenuLayout, ItemForCharacter) {
    // The expected values further down are positions in this list, so the order matters: the
    // separator takes index 2 and puts "E&xit" at 3.
    const std::vector<Item> items = {
        Entry(CSkinPopupMenu::kGrey, "&Grey"),  Entry(CSkinPopupMenu::kDisabled, "&Off"),
        Separator(),                            Entry(0, "E&xit"),
        Entry(0, "&Save"),                      Entry(0, "&second s"),
        Entry(0, "trailing&"),                  Entry(0, "&\xED\x95\x9C\xEA\xB8\x80"),  // "&한글"
        Entry(0, "a&b&c"),                      Entry(CSkinPopupMenu::kBold, "&Open"),
    };
    struct Case {
        char32_t typed;
        int expected;
    };
    // The match ignores case, and the first item that can be chosen wins: 's' fits both 4 and 5
    // and gives 4. The Hangul choice character is three bytes in the text but one typed value, so
    // the text must be decoded as UTF-8 before comparing.
    const Case cases[] = {
        {U's', 4}, {U'S', 4},      // the first of two candidates
        {U'x', 3}, {U'X', 3},      // not only at the start
        {U'g', -1}, {U'o', 9},     // grey and disabled items are skipped; bold ones are not
        {U'O', 9}, {U'e', -1},     // the first letter of "Exit" is not its choice
        {U'b', 8}, {U'c', -1},     // only the first ampersand counts
        {U'\xD55C', 7},            // a Hangul choice character
        {U'&', -1}, {U'z', -1},    // a trailing ampersand chooses nothing
    };
    for (const Case& c : cases) {
        // The cast prints a failing character as its code point, 115 for 's'.
        EXPECT_EQ(popup_menu::ItemForCharacter(items, c.typed), c.expected) << static_cast<unsigned>(c.typed);
    }
}
