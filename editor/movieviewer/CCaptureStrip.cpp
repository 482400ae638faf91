/*
 * Keeps a growing list of pictures and shows a window of fifteen of them in fixed views. Create
 * must run first, as it makes the views and binds the bar; Add then appends and scrolls to the
 * end, while OnScroll redraws from the bar's position. SlotOf and CaptureAt lead back from a
 * clicked window to a slot and on to the picture's index.
 */
#include "editor/movieviewer/CCaptureStrip.h"

#include "imaging/view/LBitmapWindow.h"
#include "imaging/view/ZoomLayout.h"

using namespace platform;
using imaging::LBitmapWindow;

namespace {

constexpr DWORD kSlotStyle = 0x10000012;  // visible
constexpr int kSlotWidth = 58;
constexpr int kSlotHeight = 42;

}  // namespace

CCaptureStrip::CCaptureStrip() = default;
CCaptureStrip::~CCaptureStrip() = default;

// Slots run left to right, then down: k = 7 is column 2 of row 1, so its corner is 352 + 124 = 476
// and 336 + 50 = 386.
RECT CCaptureStrip::SlotPlace(int k) {
    const int x = 352 + 62 * (k % kColumns);
    const int y = 336 + 50 * (k / kColumns);
    return RECT{x, y, x + kSlotWidth, y + kSlotHeight};
}

void CCaptureStrip::Create(Window& page, int barId, const RECT& barPlace) {
    for (int k = 0; k < kSlotCount; ++k) {
        auto slot = std::make_unique<LBitmapWindow>();
        const RECT place = SlotPlace(k);
        slot->CreateWnd(&page, k, kSlotStyle, place.left, place.top, place.Width(), place.Height());
        m_slots.push_back(std::move(slot));
    }
    m_bar.SubclassDlgItem(barId, &page);
    // Empty until the strip first scrolls, as a scroll bar control starts.
    m_bar.SetScrollRange(0, 0);
    m_bar.MoveWindow(barPlace);
}

LBitmapWindow* CCaptureStrip::Slot(int k) const {
    return k >= 0 && k < static_cast<int>(m_slots.size()) ? m_slots[static_cast<std::size_t>(k)].get() : nullptr;
}

void CCaptureStrip::ShowIn(int k, int index) {
    LBitmapWindow* slot = Slot(k);
    if (!slot) return;
    slot->Copy(Capture(index));
    slot->SetZoomMode(imaging::kZoomFit, true);
}

void CCaptureStrip::ShowFrom(int first) {
    // Slots past the last capture keep what they showed.
    for (int k = 0; k < kSlotCount && first + k < Count(); ++k) ShowIn(k, first + k);
}

void CCaptureStrip::Add(imaging::LBitmapBase frame) {
    const int n = Count();
    m_captures.push_back(std::move(frame));
    if (n < kSlotCount) {
        ShowIn(n, n);
        return;
    }
    // n is the count before this capture: for the 16th, n = 15 and first = 1, so the slots show
    // captures 1 to 15 and the bar runs 0 to 1.
    const int first = n + 1 - kSlotCount;
    ShowFrom(first);
    m_bar.SetScrollRange(0, first);
    m_bar.SetScrollPos(first);
}

void CCaptureStrip::OnScroll() { ShowFrom(m_bar.GetScrollPos()); }

int CCaptureStrip::SlotOf(HWND hwnd) const {
    if (hwnd == 0) return -1;
    for (int k = 0; k < static_cast<int>(m_slots.size()); ++k)
        if (m_slots[static_cast<std::size_t>(k)]->GetBitmapWnd() == hwnd) return k;
    return -1;
}

int CCaptureStrip::CaptureAt(int k) const {
    // With 4 captures and the bar at 0, slot 3 gives 3, but slot 4 gives index 4, which is past
    // the end, hence -1.
    const int index = m_bar.GetScrollPos() + k;
    return k >= 0 && k < kSlotCount && index < Count() ? index : -1;
}
