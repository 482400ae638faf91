#pragma once
// The window message a Qt input event stands for: one translation for the
// message pre-filter and for the window the event reaches, so both hear the
// same message for the same event.
#include <QEvent>

#include "Messages.h"

namespace platform {

// The virtual key of a Qt key code, 0 for the keys the programs never use.
WPARAM VirtualKeyOf(int qtKey);

// Mouse moves, presses, releases and double clicks of the left and right
// buttons (position in the receiving widget's coordinates), wheel turns
// (position on the screen) and presses of the keys with a virtual key
// (WM_KEYDOWN, WM_SYSKEYDOWN with Alt held). Fills message, wParam and
// lParam; false for every other event, which stands for no message.
bool TranslateInput(const QEvent& event, MSG& msg);

}  // namespace platform
