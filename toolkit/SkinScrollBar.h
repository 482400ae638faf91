#pragma once
// A scroll bar that moves its own thumb on every notification its parent
// reflects to it, then tells the parent with WM_SKIN_HSCROLL (horizontal
// bar) or WM_SKIN_VSCROLL (vertical bar); the parent reads the position.
#include "platform/core/ScrollBar.h"

class CSkinScrollBar : public platform::ScrollBar {
public:
    // The amount of a page click; set by the owner after binding, 0 until then.
    int m_nPageStep = 0;

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void OnReflectedScroll(int code, int thumbPosition);
    bool FitsThumbWord() const;
};
