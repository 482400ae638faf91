#pragma once
// What the common controls (tree view, list view) share when they tell their
// parent window of something: WM_NOTIFY with a header, and the custom-draw
// record with which the parent colours the items while the control paints.
#include "WinTypes.h"

namespace platform {

inline constexpr UINT WM_NOTIFY = 0x004E;

// Notification codes common to the controls.
inline constexpr UINT NM_CLICK = static_cast<UINT>(-2);
inline constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
inline constexpr UINT NM_CUSTOMDRAW = static_cast<UINT>(-12);

// Custom draw stages, answers and item states.
inline constexpr DWORD CDDS_PREPAINT = 0x0001;
inline constexpr DWORD CDDS_ITEM = 0x10000;
inline constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
inline constexpr LRESULT CDRF_DODEFAULT = 0x0000;
inline constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x0020;
inline constexpr UINT CDIS_SELECTED = 0x0001;
inline constexpr UINT CDIS_FOCUS = 0x0010;

struct NMHDR {
    HWND hwndFrom = 0;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};

struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage = 0;
    RECT rc;
    UINT_PTR dwItemSpec = 0;  // the item at the item stages (HTREEITEM, or a list's row)
    UINT uItemState = 0;      // CDIS_* bits
};

}  // namespace platform
