#pragma once
// The state of the mouse buttons and modifier keys at this moment, and where
// the keyboard goes while a window (a popup menu in its own loop) takes every
// key the program receives. User-interface thread only.
#include "WinTypes.h"

namespace platform {

// Whether the key is down now: the high bit (0x8000) is set while it is held.
// Answers for the mouse buttons (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON) and the
// modifiers (VK_SHIFT, VK_CONTROL, VK_MENU) as the program last saw them;
// every other key reads as up (0). Never fails.
SHORT GetAsyncKeyState(int virtualKey);

// Sends every key pressed or released in the program to hwnd, whichever
// window has the focus (the focus stays where it is; no shortcut of that
// window fires): the keys become hwnd's WM_KEYDOWN and WM_CHAR, as they are
// for a popup that runs its own message loop while it holds the mouse. 0 gives
// the keys back to the focus; so does the destruction of the target window.
// Returns the previous target (0 for none). A handle that names no live
// window of this process sets no target and returns 0 as well.
HWND SetKeyboardTarget(HWND hwnd);
// The window the keys go to, 0 when they go to the focus.
HWND GetKeyboardTarget();

}  // namespace platform
