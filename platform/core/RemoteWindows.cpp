#include "RemoteWindows.h"

#include <QWidget>

#include "Window.h"
#include "WindowTable.h"
#include "platform/ipc/Hub.h"

namespace platform {

namespace {

ipc::LocalWindows LocalHooks() {
    ipc::LocalWindows hooks;
    hooks.findByCaption = [](std::string_view caption) { return WindowTable::Get().FindTopLevel(caption); };
    hooks.send = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        Window* window = Window::FromHandle(hwnd);
        return window ? window->SendMessage(message, wParam, lParam) : 0;
    };
    hooks.post = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        return WindowTable::Get().Post(hwnd, message, wParam, lParam);
    };
    hooks.bringToFront = [](HWND hwnd) {
        Window* window = Window::FromHandle(hwnd);
        if (!window) return false;
        window->BringToFront();
        return true;
    };
    hooks.exists = [](HWND hwnd) { return WindowTable::Get().WidgetOf(hwnd) != nullptr; };
    return hooks;
}

ipc::Hub& Hub() {
    EnsureRemoteWindows();
    return ipc::Hub::Instance();
}

}  // namespace

void EnsureRemoteWindows() {
    ipc::Hub& hub = ipc::Hub::Instance();
    if (!hub.Running()) hub.Start(LocalHooks());
}

LRESULT RemoteSend(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Hub().Send(hwnd, message, wParam, lParam);
}
bool RemotePost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) { return Hub().Post(hwnd, message, wParam, lParam); }
bool RemoteIsWindow(HWND hwnd) { return Hub().IsWindow(hwnd); }
HWND RemoteFindWindow(std::string_view caption) { return Hub().FindWindow(caption); }
bool RemoteBringToFront(HWND hwnd) { return Hub().BringToFront(hwnd); }

}  // namespace platform
