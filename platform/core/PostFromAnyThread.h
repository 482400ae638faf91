#pragma once
// PostMessage to a window of this process from any thread (a worker telling
// the user-interface thread that results wait): the same as PostMessage,
// named for the reader of a worker's code.
#include "WinTypes.h"

namespace platform {

void PostMessageFromAnyThread(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

}  // namespace platform
