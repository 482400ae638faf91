#pragma once
// The drawing of the popup menu: the background with its outline and one item
// row at a time, in the colours, fonts and icon strip fixed when the menu was
// initialised. User-interface thread only.
#include <string>

#include "platform/core/Bitmap.h"
#include "platform/core/DeviceContext.h"
#include "viewer/menu/SkinPopupMenu.h"

class CPopupMenuPainter {
public:
    struct Colours {
        platform::COLORREF border = 0;
        platform::COLORREF background = 0;
        platform::COLORREF text = 0;
        platform::COLORREF greyText = 0;
        platform::COLORREF hotText = 0;
        platform::COLORREF hotBackground = 0;
        platform::COLORREF iconKey = 0;
        platform::COLORREF light = 0;
        platform::COLORREF shadow = 0;
    };

    CPopupMenuPainter() = default;
    // Fonts of the face at the pixel height (normal and bold); iconStrip may
    // be null (no icons are drawn). The fonts' line heights are measured when
    // first asked for: measuring loads the font database, which a program's
    // start need not wait for while its menus are closed.
    CPopupMenuPainter(const Colours& colours, std::string face, int pixelHeight, platform::BitmapPtr iconStrip);

    // The width of the item's text in its font, measured on an information
    // context of the display.
    int TextWidth(const CSkinPopupMenu::Item& item) const;
    int NormalFontHeight() const { return LineHeight(false); }
    int BoldFontHeight() const { return LineHeight(true); }

    // Fills the client rectangle with the background inside a border outline.
    void EraseBackground(platform::DeviceContext& dc, const platform::RECT& client) const;
    // Draws one row of a window `width` pixels wide, highlighted when hot.
    void DrawItem(platform::DeviceContext& dc, const CSkinPopupMenu::Item& item, int width, bool hot) const;

private:
    void SelectItemFont(platform::DeviceContext& dc, const CSkinPopupMenu::Item& item) const;
    void DrawIcon(platform::DeviceContext& dc, int icon, int top, bool hot) const;
    int LineHeight(bool bold) const;

    Colours m_colours;
    std::string m_face;
    int m_pixelHeight = 12;
    mutable int m_normalHeight = 0;  // -1: not measured yet
    mutable int m_boldHeight = 0;
    platform::BitmapPtr m_iconStrip;
};
