#pragma once
// The scroll bar control as a class. The bar keeps the position inside its
// range; moving it is the owner's job (see ScrollBarWidget).
#include "Window.h"

namespace platform {

class ScrollBar : public Window {
public:
    void SetScrollRange(int minPos, int maxPos, bool redraw = true);
    void GetScrollRange(int* minPos, int* maxPos) const;
    // Clamps to the range; returns the previous position.
    int SetScrollPos(int pos, bool redraw = true);
    int GetScrollPos() const;
    // Where the user holds the thumb while dragging it, the position
    // otherwise (GetScrollInfo's track position): full 32 bits, where the
    // notification's thumb word has 16.
    int GetTrackPos() const;
    bool IsVertical() const;
};

}  // namespace platform
