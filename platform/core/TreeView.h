#pragma once
// The tree view control ("SysTreeView32" in dialog templates) and TreeCtrl,
// the object a dialog binds to it. Items carry a text and two image-list
// indexes (plain and selected). The control tells its parent window with
// WM_NOTIFY: TVN_SELCHANGED after the selected item changed (by the mouse,
// the keyboard or SelectItem), and NM_CUSTOMDRAW while it paints, where the
// parent may set each item's text and text background colours, as the
// window system's tree does. User-interface thread.
#include <string>
#include <string_view>

#include "Notify.h"
#include "Window.h"
#include "WinTypes.h"

namespace platform {

class ImageList;

// Tree styles.
inline constexpr DWORD TVS_HASBUTTONS = 0x0001;
inline constexpr DWORD TVS_HASLINES = 0x0002;
inline constexpr DWORD TVS_LINESATROOT = 0x0004;
inline constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;

// Notification codes (WM_NOTIFY).
inline constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-402);

struct TreeItem;  // opaque
using HTREEITEM = TreeItem*;
inline const HTREEITEM TVI_ROOT = nullptr;

struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;
    HTREEITEM itemOld = nullptr;
    HTREEITEM itemNew = nullptr;
};

struct NMTVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText = 0;
    COLORREF clrTextBk = 0;
    int iLevel = 0;
};

class TreeCtrl : public Window {
public:
    // The image list is not owned and must outlive the tree's use of it.
    void SetImageList(const ImageList* images);
    // Appends an item at the end of parent's children (TVI_ROOT: the top
    // level); nullptr when the control is not bound.
    HTREEITEM InsertItem(std::string_view text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT);
    // Removes every item (the selection change it causes is not notified).
    bool DeleteAllItems();
    HTREEITEM GetRootItem() const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetSelectedItem() const;
    std::string GetItemText(HTREEITEM item) const;
    int GetCount() const;
    // Selects the item (nullptr clears the selection) and notifies.
    bool SelectItem(HTREEITEM item);
    bool Expand(HTREEITEM item);
    // The item's row in client coordinates; false when it is not shown.
    bool GetItemRect(HTREEITEM item, RECT* rect) const;
    // The colour behind the items (the window system's TVM_SETBKCOLOR).
    void SetBkColor(COLORREF color);
};

}  // namespace platform
