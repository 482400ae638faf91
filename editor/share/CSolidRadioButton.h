#pragma once
// A radio button on a solid background of the owner's choice: the window
// system would ask the owner for the control's brush; here the button
// erases itself in the colour it was given, then draws as usual.
#include "platform/core/Window.h"

class CSolidRadioButton : public platform::Window {
public:
    void SetBackgroundColor(platform::COLORREF color) { m_crBackground = color; }

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    platform::COLORREF m_crBackground = 0;
};
