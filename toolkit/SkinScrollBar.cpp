#include "SkinScrollBar.h"

#include "KivoMessages.h"

#include <cstdint>

using namespace platform;

// A range beyond the signed 16-bit thumb word (a long movie's frames) is
// read from the bar itself, as programs read the track position.
bool CSkinScrollBar::FitsThumbWord() const {
    int low = 0, high = 0;
    GetScrollRange(&low, &high);
    return low >= INT16_MIN && high <= INT16_MAX;
}

void CSkinScrollBar::OnReflectedScroll(int code, int thumbPosition) {
    int position = GetScrollPos();
    switch (code) {
    case SB_LINELEFT: position -= 1; break;
    case SB_LINERIGHT: position += 1; break;
    case SB_PAGELEFT: position -= m_nPageStep; break;
    case SB_PAGERIGHT: position += m_nPageStep; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = FitsThumbWord() ? thumbPosition : GetTrackPos(); break;
    default: break;  // SB_LEFT, SB_RIGHT, SB_ENDSCROLL: unchanged
    }
    SetScrollPos(position, true);
    if (Window* parent = GetParent()) parent->SendMessage(IsVertical() ? WM_SKIN_VSCROLL : WM_SKIN_HSCROLL, 0, 0);
}

LRESULT CSkinScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == OCM_HSCROLL || message == OCM_VSCROLL) {
        // The thumb position travels as a signed 16-bit word, so negative
        // ranges (-3600..3600) survive.
        OnReflectedScroll(LOWORD(wParam), static_cast<std::int16_t>(HIWORD(wParam)));
        return 0;
    }
    return ScrollBar::WindowProc(message, wParam, lParam);
}
