#pragma once
// A modal message loop: the loop a dialog or a popup menu runs until its
// window is gone. User-interface thread only.
#include "WinTypes.h"

namespace platform {

// Handles the program's messages (input, paint, timers, posted messages) until
// the window hwnd is destroyed, by DestroyWindow or by its parent, or until
// the program quits (PostQuitMessage, or a quit asked for before the call).
// Runs may nest; an inner run ends first. True when the window was destroyed,
// false when the loop ended with the program or hwnd names no live window of
// this process (nothing is run then).
bool RunModalLoop(HWND hwnd);

}  // namespace platform
