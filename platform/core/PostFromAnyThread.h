#pragma once
// PostMessage to a window of this process from any thread (a worker telling
// the user-interface thread that results wait). The handle is checked when
// the message is delivered; a message for a window gone by then is dropped.
#include "WinTypes.h"

namespace platform {

void PostMessageFromAnyThread(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

}  // namespace platform
