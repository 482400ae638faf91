#pragma once
// The movie viewer's strip of captured frames: 15 picture views of 58 x 42
// in three rows of five, and a vertical skin bar that scrolls them. The
// strip keeps every capture in order for the life of the page; slot k shows
// the capture at the bar's position + k. Until the slots are full a capture
// goes into the next free slot and the bar stays empty (0..0); from the
// 16th on, the strip scrolls so the newest capture is in the last slot and
// the bar runs 0..first shown. The bar has no page step, so page clicks
// leave the strip where it is. User-interface thread.
#include <memory>
#include <vector>

#include "imaging/LBitmapBase.h"
#include "platform/core/WinTypes.h"
#include "toolkit/SkinScrollBar.h"

namespace imaging {
class LBitmapWindow;
}

class CCaptureStrip {
public:
    static constexpr int kSlotCount = 15;
    static constexpr int kColumns = 5;

    CCaptureStrip();
    ~CCaptureStrip();
    CCaptureStrip(const CCaptureStrip&) = delete;
    CCaptureStrip& operator=(const CCaptureStrip&) = delete;

    // Makes the slots as children of page and binds the page's control
    // barId as the bar, placed at barPlace (page pixels).
    void Create(platform::Window& page, int barId, const platform::RECT& barPlace);
    // Keeps frame as the newest capture and shows it.
    void Add(imaging::LBitmapBase frame);
    // Shows the captures from the bar's position on (the user moved the bar).
    void OnScroll();

    // The slot whose view window is hwnd; -1 for any other window.
    int SlotOf(platform::HWND hwnd) const;
    // The index of the capture slot k stands for (bar position + k); -1 when
    // there is no capture there.
    int CaptureAt(int k) const;
    int Count() const { return static_cast<int>(m_captures.size()); }
    const imaging::LBitmapBase& Capture(int index) const { return m_captures[static_cast<std::size_t>(index)]; }
    imaging::LBitmapWindow* Slot(int k) const;
    CSkinScrollBar& Bar() { return m_bar; }
    // Slot k's place on the page.
    static platform::RECT SlotPlace(int k);

private:
    void ShowIn(int k, int index);
    void ShowFrom(int first);

    std::vector<imaging::LBitmapBase> m_captures;
    std::vector<std::unique_ptr<imaging::LBitmapWindow>> m_slots;
    CSkinScrollBar m_bar;
};
