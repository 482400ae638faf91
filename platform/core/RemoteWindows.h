#pragma once
// Messages to windows of the user's other processes, through the runtime
// folder. Every call answers 0/false at once when the other side is gone.
#include <string_view>

#include "WinTypes.h"

namespace platform {

// Starts serving this process's windows to the others (idempotent).
void EnsureRemoteWindows();
LRESULT RemoteSend(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool RemotePost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool RemoteIsWindow(HWND hwnd);
HWND RemoteFindWindow(std::string_view caption);
bool RemoteBringToFront(HWND hwnd);

}  // namespace platform
