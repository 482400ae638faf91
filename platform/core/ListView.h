#pragma once
// The list view control in report view ("SysListView32" in dialog
// templates) and ListCtrl, the object a dialog binds to it: rows of texts in
// columns under a header. The control tells its parent window with
// WM_NOTIFY: NM_CLICK when a left click ends (row -1 outside every row),
// NM_DBLCLK on a double click (its closing release sends no NM_CLICK), and
// NM_CUSTOMDRAW while it paints, where the parent may set each row's text
// and background colours. Its empty area is erased through WM_ERASEBKGND
// of the bound window; the default fills it with the list's base colour.
// User-interface thread.
#include <string>
#include <string_view>

#include "Notify.h"
#include "Window.h"
#include "WinTypes.h"

namespace platform {

// List styles (only the report view exists here).
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
// Extended list styles.
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
// Column formats.
inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr int LVCFMT_RIGHT = 0x0001;
// Item states and GetNextItem flags.
inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;
inline constexpr int LVNI_ALL = 0x0000;
inline constexpr int LVNI_SELECTED = 0x0002;

struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    POINT ptAction{};  // client coordinates of the click
};

struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;  // dwItemSpec: the row
    COLORREF clrText = 0;
    COLORREF clrTextBk = 0;
    int iSubItem = 0;
};

class ListCtrl : public Window {
public:
    // Adds a column at index column; its index, or -1 when not bound.
    int InsertColumn(int column, std::string_view heading, int format, int width);
    // Adds a row at index row (clamped to the end) with text in column 0;
    // its index, or -1 when not bound.
    int InsertItem(int row, std::string_view text);
    bool SetItemText(int row, int column, std::string_view text);
    std::string GetItemText(int row, int column) const;
    int GetItemCount() const;
    bool DeleteAllItems();
    DWORD SetExtendedStyle(DWORD style);
    DWORD GetExtendedStyle() const;
    // The next row after start (-1: from the first) with the flags' state.
    int GetNextItem(int start, int flags) const;
    // Sets the bits of state chosen by mask (LVIS_SELECTED, LVIS_FOCUSED).
    bool SetItemState(int row, UINT state, UINT mask);
    UINT GetItemState(int row, UINT mask) const;
    // The row's rectangle in the control's client coordinates; false when
    // the row does not exist.
    bool GetItemRect(int row, RECT* rect) const;
};

}  // namespace platform
