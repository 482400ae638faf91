#pragma once
// A list view whose empty area the owning window colours: once
// SetBackgroundColor was called, every erase fills the whole client area
// with that colour instead of the list's own, so the list blends into a
// dark skin. The rows are coloured by the owner through NM_CUSTOMDRAW.
#include "platform/core/ListView.h"

class CColorListCtrl : public platform::ListCtrl {
public:
    // Takes effect at the next erase; does not repaint.
    void SetBackgroundColor(platform::COLORREF color);

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    int m_nColorSet = 0;
    platform::COLORREF m_crBackground = 0;
};
