#pragma once
// Text colour of a static text control. The skins' content panels are dark,
// and a static control draws its text in the system's (dark) text colour.
#include "platform/core/Window.h"
#include "platform/core/WinTypes.h"

// The light grey the skins use for titles.
inline constexpr platform::COLORREF kPanelTextColor = platform::RGB(222, 226, 232);

// Draws the control's text in `color` from now on; nothing happens for an
// unbound control. User-interface thread.
void SetStaticTextColor(platform::Window& control, platform::COLORREF color);
