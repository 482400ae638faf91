#pragma once
// The viewer's flat, owner-drawn popup menu: a popup window of the class
// "fpmMenuClass" in colours the caller chooses, an optional 16-pixel icon per
// item from a bitmap strip, operated with the mouse (and an ampersand
// character typed), run modally by Show, which returns the chosen id.
// User-interface thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WinTypes.h"

namespace platform {
class ResourcePack;
}

class CSkinPopupMenu {
public:
    // Item flags.
    static constexpr int kSeparator = 1;
    static constexpr int kDisabled = 2;
    static constexpr int kBold = 4;
    static constexpr int kGrey = 8;

    struct Item {
        int top = 0;
        int height = 0;
        int flags = 0;
        std::string text;
        int id = 0;
        int icon = -1;
    };

    CSkinPopupMenu();
    ~CSkinPopupMenu();
    CSkinPopupMenu(const CSkinPopupMenu&) = delete;
    CSkinPopupMenu& operator=(const CSkinPopupMenu&) = delete;

    // Colours (0x00BBGGRR as COLORREF); set after construction, before Init.
    // They start as the standard Windows 7 system colours: menu 0xF0F0F0,
    // menu text (also the border) 0x000000, grey text 0x6D6D6D, highlight
    // 0xFF9933 with white text, button highlight white, button shadow 0xA0A0A0.
    platform::COLORREF m_crBorder;
    platform::COLORREF m_crBackground;
    platform::COLORREF m_crText;
    platform::COLORREF m_crGreyText;
    platform::COLORREF m_crHotText;
    platform::COLORREF m_crHotBackground;
    platform::COLORREF m_crIconKey = 0xFF00FF;
    platform::COLORREF m_crLight;
    platform::COLORREF m_crShadow;
    std::string m_strFontFace = "굴림";
    int m_nPointSize = 9;
    int m_nSubmenuDelay = 400;

    // Stores the pack the icon strip comes from (not owned; may be null) and
    // the strip's bitmap id (-1: none); removes all items; makes the fonts,
    // pens and brushes anew from the members above.
    void Init(const platform::ResourcePack* instance, int iconStripId);
    // Appends an item. Separators: flags kSeparator, no text, id 0, icon -1.
    void AddItem(int flags, std::string_view text, int id, int icon);
    // Change the first item with that id; false when there is none.
    bool SetItemFlags(int id, int flags);
    bool SetItemIcon(int id, int icon);
    void RemoveAllItems();
    // Opens the menu at the screen point, runs it modally and returns the
    // chosen id, or 0 when nothing was chosen (outside click, window gone).
    int Show(int x, int y);

    const std::vector<Item>& Items() const { return m_items; }
    // The open menu window's handle, 0 while closed (for tests and for
    // sending the window messages).
    platform::HWND GetSafeHwnd() const;
    // The index of the highlighted item, -1 when none.
    int HotIndex() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
    std::vector<Item> m_items;
};
