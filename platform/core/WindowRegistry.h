#pragma once
// The process's table of live windows by handle.
#include "WinTypes.h"

class QWidget;

namespace platform {

class Window;

// A new handle of this process: its pid in the high half, a fresh number below.
HWND AllocateHandle();
bool IsLocalHandle(HWND hwnd);

// The live window of this process with that handle, or nullptr.
Window* FromHandle(HWND hwnd);
// Its widget (for parenting dialogs and message boxes), or nullptr.
QWidget* WidgetForHandle(HWND hwnd);

}  // namespace platform
