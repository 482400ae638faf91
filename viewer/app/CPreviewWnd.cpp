#include "viewer/app/CPreviewWnd.h"

#include "toolkit/KivoMessages.h"
#include "viewer/app/ViewerTemplates.h"

using namespace platform;

namespace {
constexpr UINT WM_HELP = 0x0053;
}

CPreviewWnd::CPreviewWnd(Window* owner) : Dialog(kPreviewTemplate, owner), m_pOwner(owner) {}

CPreviewWnd::~CPreviewWnd() { DestroyWindow(); }

bool CPreviewWnd::PreTranslateMessage(MSG& msg) {
    if (msg.message == WM_LBUTTONDOWN) {
        // Also a press on the picture, which is a child window of the
        // component, moves the window.
        const POINT at = ScreenToClient(msg.pt);
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
        return true;
    }
    if (msg.message == WM_KEYDOWN && (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN)) return true;
    return false;
}

LRESULT CPreviewWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        if (m_bErase) return Dialog::WindowProc(message, wParam, lParam);
        return 1;
    case WM_LBUTTONDOWN:
        DefWindowProc(message, wParam, lParam);
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, lParam);
        return 0;
    case WM_CLOSE:
        if (m_pOwner) m_pOwner->SendMessage(WM_PREVIEW_CLOSED, 0, 0);
        // Closing only hides: the component keeps drawing into this window.
        ShowWindow(SW_HIDE);
        return 0;
    case WM_HELP: return 0;
    default: return Dialog::WindowProc(message, wParam, lParam);
    }
}
