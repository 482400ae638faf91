#include "viewer/menu/SkinPopupWnd.h"

#include "platform/core/Controls.h"
#include "platform/core/Input.h"

CSkinPopupWnd::CSkinPopupWnd(Procedure procedure) : m_procedure(std::move(procedure)) {}

CSkinPopupWnd::~CSkinPopupWnd() {
    ReleaseInput();
}

bool CSkinPopupWnd::Open(const platform::RECT& rect) {
    // A tool window above the program's windows that is never activated: a
    // popup that appears exactly where it is put, as menus do.
    constexpr platform::DWORD kExStyle = platform::WS_EX_TOOLWINDOW | platform::WS_EX_TOPMOST | platform::WS_EX_NOACTIVATE;
    if (!CreateEx(kExStyle, "", platform::WS_POPUP | platform::WS_VISIBLE, rect)) return false;
    m_hwnd = GetSafeHwnd();
    SetCursor(platform::Cursor::Arrow);
    SetCapture();
    // The keys typed while the menu is open are its own, though another
    // window keeps the focus.
    platform::SetKeyboardTarget(m_hwnd);
    return true;
}

void CSkinPopupWnd::ReleaseInput() {
    if (m_hwnd == 0) return;
    if (platform::GetKeyboardTarget() == m_hwnd) platform::SetKeyboardTarget(0);
    if (GetCapture() == m_hwnd) ReleaseCapture();
    m_hwnd = 0;
}

platform::LRESULT CSkinPopupWnd::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) {
    platform::LRESULT result = 0;
    if (m_procedure && m_procedure(message, wParam, lParam, result)) return result;
    return DefWindowProc(message, wParam, lParam);
}

void CSkinPopupWnd::OnWidgetDestroyed() {
    ReleaseInput();
    platform::LRESULT result = 0;
    if (m_procedure) m_procedure(platform::WM_DESTROY, 0, 0, result);
}
