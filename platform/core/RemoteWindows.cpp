#include "RemoteWindows.h"

namespace platform {

void EnsureRemoteWindows() {}
LRESULT RemoteSend(HWND, UINT, WPARAM, LPARAM) { return 0; }
bool RemotePost(HWND, UINT, WPARAM, LPARAM) { return false; }
bool RemoteIsWindow(HWND) { return false; }
HWND RemoteFindWindow(std::string_view) { return 0; }
bool RemoteBringToFront(HWND) { return false; }

}  // namespace platform
