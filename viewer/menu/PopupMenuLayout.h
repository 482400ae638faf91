#pragma once
// The arithmetic of the popup menu, kept apart from its window so it can be
// checked on its own: row layout, placing the window inside the work area,
// hit testing and the choice of an item by a typed character. Pure functions;
// any thread.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/WinTypes.h"
#include "viewer/menu/SkinPopupMenu.h"

namespace popup_menu {

inline constexpr int kTopMargin = 3;        // client y of the first row
inline constexpr int kBottomMargin = 2;     // below the last row
inline constexpr int kSeparatorHeight = 5;
inline constexpr int kItemHeight = 17;
inline constexpr int kExtraWidth = 42;      // icon column, text inset and right margin
inline constexpr int kOutsideMargin = 2;    // client x or y at or below this is outside

// Width in pixels of an item's text in its font (bold for kBold).
using TextWidth = std::function<int(const CSkinPopupMenu::Item& item)>;

// Gives every item its top and height in display order and returns the
// window size: the widest text plus kExtraWidth by the rows plus the margins.
platform::SIZE LayoutItems(std::vector<CSkinPopupMenu::Item>& items, const TextWidth& textWidth);

// Where a window of that size opened at `at` goes so that it does not pass
// the right or bottom edge of the work area; never a negative position.
platform::POINT ClampToWorkArea(platform::POINT at, platform::SIZE size, const platform::RECT& workArea);

// Whether a client point counts as outside the menu: on the 3-pixel left or
// top margin, or past the client rectangle's right or bottom.
bool IsOutside(const platform::RECT& client, platform::POINT p);

// The index of the item under the client point, or -1 for none: outside,
// between rows, or a disabled item. Separators can be hit.
int HitTest(const std::vector<CSkinPopupMenu::Item>& items, const platform::RECT& client, platform::POINT p);

// The index of the first item a typed character chooses (compared without
// regard to case with the character after the first ampersand of its text),
// skipping separators, disabled and grey items; -1 when none does. The
// character is a Unicode code point; texts are UTF-8.
int ItemForCharacter(const std::vector<CSkinPopupMenu::Item>& items, char32_t typed);

}  // namespace popup_menu
