/*
 * Fills the client area with the stored colour on an erase that carries a device context;
 * everything else goes to the base window.
 */
#include "editor/share/CSolidRadioButton.h"

#include "platform/core/DeviceContext.h"
#include "platform/core/Messages.h"

using namespace platform;

LRESULT CSolidRadioButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND && wParam) {
        reinterpret_cast<DeviceContext*>(wParam)->FillSolidRect(GetClientRect(), m_crBackground);
        return 1;
    }
    return Window::WindowProc(message, wParam, lParam);
}
