#pragma once
// A top-level window's place among the others: kept above them all
// (SetWindowPos with HWND_TOPMOST) or back among them (HWND_NOTOPMOST).
// User-interface thread.
namespace platform {

class Window;

// A shown window stays shown; children are left as they are.
void SetWindowTopmost(Window& window, bool topmost);

}  // namespace platform
