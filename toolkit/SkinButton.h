#pragma once
// The bitmap push button of every window: a static bitmap control whose
// picture is swapped whole for each state (normal, hover, pressed, disabled),
// clickable only inside its shape, with a tool tip, that tells its owner of a
// click with WM_STATIC_LBUTTONUP (wParam = its id). Mouse only: no focus, no
// keyboard. The button does not own its bitmaps; it owns its shape and tip.
#include <memory>
#include <string_view>

#include "platform/core/Region.h"
#include "platform/core/Static.h"
#include "platform/core/ToolTip.h"

class CSkinButton : public platform::Static {
public:
    // The hover timer's id and period.
    static constexpr platform::UINT_PTR kHoverTimer = 1;
    static constexpr platform::UINT kHoverPeriodMs = 50;

    CSkinButton();
    ~CSkinButton() override;

    // Call once after binding. shape null: the client rectangle at this
    // moment (after the first bitmap is shown) is the clickable area.
    void Init(platform::HBITMAP normal, platform::HBITMAP hover, platform::HBITMAP pressed, platform::HBITMAP disabled,
              int startHot, const platform::Region* shape, platform::Window* notifyWindow, int id);
    void SetToolTipText(std::string_view text);

    // Store the new handle and return the previous one; no repaint.
    platform::HBITMAP SetNormalBitmap(platform::HBITMAP bitmap);
    platform::HBITMAP SetHoverBitmap(platform::HBITMAP bitmap);
    platform::HBITMAP SetPressedBitmap(platform::HBITMAP bitmap);
    platform::HBITMAP SetDisabledBitmap(platform::HBITMAP bitmap);
    // Non-zero shows the normal bitmap, zero the disabled one.
    void Enable(int flag);

    bool IsEnabled() const { return m_bEnabled != 0; }
    bool IsPressed() const { return m_bPressed != 0; }
    const platform::Region& Shape() const { return m_shape; }
    const platform::ToolTip& Tip() const { return *m_pTip; }

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    bool HitTest(platform::POINT point);
    void OnMouseMove(platform::WPARAM keys, platform::POINT point);
    void OnLButtonDown(platform::POINT point);
    void OnLButtonUp(platform::POINT point);
    void OnMouseLeave();
    void OnTimer();

    platform::HBITMAP m_hHover = nullptr;
    platform::HBITMAP m_hNormal = nullptr;
    platform::Cursor m_arrowCursor = platform::Cursor::Arrow;
    platform::Cursor m_forbiddenCursor = platform::Cursor::No;
    int m_bEnabled = 1;
    platform::Region m_shape;
    std::unique_ptr<platform::ToolTip> m_pTip;
    platform::HBITMAP m_hPressed = nullptr;
    platform::HBITMAP m_hDisabled = nullptr;
    platform::HWND m_hNotify = 0;
    int m_nCommandId = 0;
    int m_bPressed = 0;
};
