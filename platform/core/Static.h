#pragma once
// The static control as a class: what bitmap buttons build on.
#include "Window.h"

namespace platform {

class Static : public Window {
public:
    // Shows the bitmap (STM_SETIMAGE); returns the previous handle. The
    // control does not own bitmaps.
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0)); }
    // Draws the control's text in this colour from now on (skins are dark,
    // the system's text colour is not).
    void SetTextColor(COLORREF color);
};

}  // namespace platform
