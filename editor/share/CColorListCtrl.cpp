/*
 * Remembers one colour and, once it is set, fills the client area with it on each erase that
 * carries a device context.
 */
#include "editor/share/CColorListCtrl.h"

#include "platform/core/DeviceContext.h"
#include "platform/core/Messages.h"

using namespace platform;

void CColorListCtrl::SetBackgroundColor(COLORREF color) {
    m_crBackground = color;
    // A flag of its own, because colour 0 is black and a valid choice.
    m_nColorSet = 1;
}

LRESULT CColorListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND && m_nColorSet && wParam) {
        reinterpret_cast<DeviceContext*>(wParam)->FillSolidRect(GetClientRect(), m_crBackground);
        return 1;  // erased: the list's own erase does not run
    }
    return ListCtrl::WindowProc(message, wParam, lParam);
}
