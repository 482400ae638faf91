#pragma once
// Start-up work that can wait until a window is on the screen: it runs once,
// from the event loop, right after the window's first paint has gone to the
// display, so that the user sees the window first and the work after.
#include <functional>

namespace platform {
class Window;
}

// Runs work after window's first paint; at once when window has no widget.
void AfterFirstPaint(platform::Window& window, std::function<void()> work);
