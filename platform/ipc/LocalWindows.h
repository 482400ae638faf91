#pragma once
// What the window layer lends the hub so it can deliver to this process's
// windows. Every hook runs on the UI thread, from the Qt event loop or from
// inside a Send that is waiting for its answer. An empty hook answers 0/false.
#include "platform/core/WinTypes.h"

#include <functional>
#include <string_view>

namespace platform::ipc {

struct LocalWindows {
    // A live top-level window with exactly that caption, or 0.
    std::function<HWND(std::string_view caption)> findByCaption;
    // Delivers synchronously and returns the window's result; 0 when no such window.
    std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> send;
    // Queues for later delivery; false when no such window.
    std::function<bool(HWND, UINT, WPARAM, LPARAM)> post;
    // Restores the window if minimised, raises and activates it.
    std::function<bool(HWND)> bringToFront;
    std::function<bool(HWND)> exists;
};

}  // namespace platform::ipc
