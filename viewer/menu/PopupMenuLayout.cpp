/*
 * Computes where a popup menu's rows and window go, and which row a mouse point or typed character
 * selects. LayoutItems writes each row's top and height into the items, and ClampToWorkArea then
 * places a window of the returned size. HitTest reads those stored values, so the items must have
 * been laid out first.
 */
#include "viewer/menu/PopupMenuLayout.h"

#include <algorithm>

#include "platform/core/Text.h"

namespace popup_menu {

namespace {

// The code point after the first ampersand, or 0 when there is none.
char32_t ChoiceCharacter(std::string_view text) {
    const auto amp = text.find('&');
    // An ampersand at the very end has no character after it and counts as none.
    if (amp == std::string_view::npos || amp + 1 >= text.size()) return 0;
    // A broken UTF-8 sequence gives no choice character.
    std::size_t length = 0;
    return platform::DecodeUtf8(text.substr(amp + 1), length);
}

}  // namespace

// An item, a separator and an item get tops 3, 20 and 25, and the window is 44 high. An empty list
// gives 42 by 5.
platform::SIZE LayoutItems(std::vector<CSkinPopupMenu::Item>& items, const TextWidth& textWidth) {
    int top = kTopMargin;
    int widest = 0;
    for (auto& item : items) {
        item.top = top;
        if (item.flags & CSkinPopupMenu::kSeparator) {
            item.height = kSeparatorHeight;
        } else {
            item.height = kItemHeight;
            widest = std::max(widest, textWidth(item));
        }
        top += item.height;
    }
    return platform::SIZE{widest + kExtraWidth, top + kBottomMargin};
}

platform::POINT ClampToWorkArea(platform::POINT at, platform::SIZE size, const platform::RECT& workArea) {
    // With a right edge of 1920, a menu 200 wide opened at 1800 moves to 1720. One wider than the
    // area starts at 0.
    if (at.x + size.cx > workArea.right) at.x = std::max(0, workArea.right - size.cx);
    if (at.y + size.cy > workArea.bottom) at.y = std::max(0, workArea.bottom - size.cy);
    return at;
}

bool IsOutside(const platform::RECT& client, platform::POINT p) {
    return p.x <= kOutsideMargin || p.y <= kOutsideMargin || p.x > client.right || p.y > client.bottom;
}

int HitTest(const std::vector<CSkinPopupMenu::Item>& items, const platform::RECT& client, platform::POINT p) {
    if (IsOutside(client, p)) return -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        // Both comparisons are strict, so a row with top 3 and height 17 is hit from y 4 to 19,
        // and y 20 belongs to no row.
        if (item.top < p.y && p.y < item.top + item.height) {
            return (item.flags & CSkinPopupMenu::kDisabled) ? -1 : static_cast<int>(i);
        }
    }
    return -1;
}

int ItemForCharacter(const std::vector<CSkinPopupMenu::Item>& items, char32_t typed) {
    const char32_t wanted = platform::CharLower(typed);
    constexpr int kSkipped = CSkinPopupMenu::kSeparator | CSkinPopupMenu::kDisabled | CSkinPopupMenu::kGrey;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].flags & kSkipped) continue;
        const char32_t choice = ChoiceCharacter(items[i].text);
        // The test for 0 keeps a typed character 0 from matching an item that has no choice
        // character.
        if (choice != 0 && platform::CharLower(choice) == wanted) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace popup_menu
