#pragma once
// An owner window that counts the toolkit's notifications.
#include <vector>

#include "platform/core/Window.h"
#include "toolkit/KivoMessages.h"

class NotifyCounter : public platform::Window {
public:
    std::vector<platform::WPARAM> clicks;  // wParam of each WM_STATIC_LBUTTONUP
    int hscrolls = 0;
    int vscrolls = 0;
    std::function<void()> onClick;

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override {
        if (message == WM_STATIC_LBUTTONUP) {
            clicks.push_back(wParam);
            if (onClick) onClick();
            return 0;
        }
        if (message == WM_SKIN_HSCROLL) { ++hscrolls; return 0; }
        if (message == WM_SKIN_VSCROLL) { ++vscrolls; return 0; }
        return Window::WindowProc(message, wParam, lParam);
    }
};
