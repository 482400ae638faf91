#pragma once
// The edit control as a class: its text and background colours. The window
// system asks the parent for an edit's colours on every paint; here a page
// sets them once, and they stay.
#include "Window.h"

namespace platform {

class Edit : public Window {
public:
    // Draws the text in text and fills behind it with background from now on.
    void SetColors(COLORREF text, COLORREF background);
};

}  // namespace platform
