#include "SkinButton.h"

#include "KivoMessages.h"
#include "SkinDialog.h"

using namespace platform;

namespace {
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }
}  // namespace

CSkinButton::CSkinButton() : m_pTip(std::make_unique<ToolTip>()) {}

CSkinButton::~CSkinButton() = default;

void CSkinButton::Init(HBITMAP normal, HBITMAP hover, HBITMAP pressed, HBITMAP disabled, int startHot,
                       const Region* shape, Window* notifyWindow, int id) {
    m_hNormal = normal;
    m_hHover = hover;
    m_hPressed = pressed;
    m_hDisabled = disabled;
    m_hNotify = notifyWindow ? notifyWindow->GetSafeHwnd() : 0;
    m_nCommandId = id;
    SetBitmap(startHot ? m_hHover : m_hNormal);
    m_shape = shape ? *shape : Region(GetClientRect());
    ApplyButtonShape(*this, m_shape);
    if (m_pTip->Create(this)) SetToolTipText("");
    m_pTip->SetMaxTipWidth(150);
    m_pTip->SetDelayTime(100);
}

void CSkinButton::SetToolTipText(std::string_view text) {
    m_pTip->Activate(true);
    m_pTip->AddTool(this, text);
}

HBITMAP CSkinButton::SetNormalBitmap(HBITMAP bitmap) { return std::exchange(m_hNormal, bitmap); }
HBITMAP CSkinButton::SetHoverBitmap(HBITMAP bitmap) { return std::exchange(m_hHover, bitmap); }
HBITMAP CSkinButton::SetPressedBitmap(HBITMAP bitmap) { return std::exchange(m_hPressed, bitmap); }
HBITMAP CSkinButton::SetDisabledBitmap(HBITMAP bitmap) { return std::exchange(m_hDisabled, bitmap); }

void CSkinButton::Enable(int flag) {
    m_bEnabled = flag;
    SetBitmap(flag ? m_hNormal : m_hDisabled);
}

bool CSkinButton::HitTest(POINT point) {
    if (!m_shape.Contains(point)) return false;
    SetCursor(m_bEnabled ? m_arrowCursor : m_forbiddenCursor);
    return true;
}

void CSkinButton::OnMouseMove(WPARAM keys, POINT point) {
    const bool inside = HitTest(point);
    if (!m_bEnabled) return;
    if (m_bPressed && (keys & MK_LBUTTON)) {
        SetBitmap(inside ? m_hPressed : m_hNormal);
    } else if (inside) {
        SetTimer(kHoverTimer, kHoverPeriodMs);
        SetBitmap(m_hHover);
    } else {
        KillTimer(kHoverTimer);
        SetBitmap(m_hNormal);
    }
}

void CSkinButton::OnLButtonDown(POINT point) {
    if (!m_bEnabled) return;
    m_bPressed = 1;
    SetTimer(kHoverTimer, kHoverPeriodMs);
    SetCapture();
    HitTest(point);
    SetBitmap(m_hPressed);
}

void CSkinButton::OnLButtonUp(POINT point) {
    const bool inside = HitTest(point);
    if (!m_bEnabled) return;
    KillTimer(kHoverTimer);
    ReleaseCapture();
    SetBitmap(m_hNormal);
    // Sent last: the owner may hide, disable or re-skin the button, or close its window.
    const bool click = m_bPressed && inside;
    m_bPressed = 0;
    if (click) platform::SendMessage(m_hNotify, WM_STATIC_LBUTTONUP, static_cast<WPARAM>(m_nCommandId), 0);
}

void CSkinButton::OnMouseLeave() {
    // A held press keeps the capture and follows the pointer with its moves.
    if (!m_bEnabled || m_bPressed) return;
    KillTimer(kHoverTimer);
    SetBitmap(m_hNormal);
}

void CSkinButton::OnTimer() {
    // Without capture the button hears nothing once the cursor has left it.
    const POINT cursor = ScreenToClient(GetCursorPos());
    if (!m_shape.Contains(cursor)) {
        SetBitmap(m_hNormal);
        KillTimer(kHoverTimer);
    }
}

LRESULT CSkinButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE: OnMouseMove(wParam, PointOf(lParam)); break;
    case WM_LBUTTONDOWN: OnLButtonDown(PointOf(lParam)); break;
    case WM_LBUTTONUP: OnLButtonUp(PointOf(lParam)); break;
    case WM_TIMER: OnTimer(); break;
    case WM_MOUSELEAVE: OnMouseLeave(); break;
    default: break;
    }
    return Static::WindowProc(message, wParam, lParam);
}
