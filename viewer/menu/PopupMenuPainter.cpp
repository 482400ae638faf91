/*
 * Measures a popup menu's texts and draws its background and rows on a device context the caller
 * supplies. TextWidth serves the layout before the window opens; DrawItem later relies on the row
 * tops which that layout stored in the items. EraseBackground has to come before the rows, because
 * its fill covers the whole client area. Line heights are cached in the object during drawing.
 */
#include "viewer/menu/PopupMenuPainter.h"

#include "viewer/menu/PopupMenuLayout.h"

namespace {

constexpr int kBold = 700;
constexpr int kNormal = 400;
constexpr int kIconWidth = 16;       // one cell of the strip
constexpr int kIconHeight = 15;
constexpr int kIconBoxLeft = 3;      // the raised box around a hot item's icon
constexpr int kIconBoxRight = 20;
constexpr int kIconBoxBottom = 16;
// One pixel right of the icon box's right line at 20, so the row's fill does not cut into the box.
constexpr int kTextAreaWithIcon = 21;
constexpr int kTextAreaPlain = 3;
constexpr int kTextX = 23;

}  // namespace

CPopupMenuPainter::CPopupMenuPainter(const Colours& colours, std::string face, int pixelHeight,
                                     platform::BitmapPtr iconStrip)
    : m_colours(colours),
      m_face(std::move(face)),
      m_pixelHeight(pixelHeight),
      m_normalHeight(-1),
      m_boldHeight(-1),
      m_iconStrip(std::move(iconStrip)) {}

int CPopupMenuPainter::LineHeight(bool bold) const {
    // A reference to the cache slot of that weight, so the measurement below is stored for later
    // calls. The slots are mutable because drawing is const.
    int& height = bold ? m_boldHeight : m_normalHeight;
    if (height < 0) {
        platform::DeviceContext info;
        info.SelectFont(m_face, m_pixelHeight, bold ? kBold : kNormal);
        height = info.GetTextMetrics().tmHeight;
    }
    return height;
}

void CPopupMenuPainter::SelectItemFont(platform::DeviceContext& dc, const CSkinPopupMenu::Item& item) const {
    dc.SelectFont(m_face, m_pixelHeight, (item.flags & CSkinPopupMenu::kBold) ? kBold : kNormal);
}

// Selects the font through the same helper as DrawItem, so a bold item is measured bold and its
// text fits the window width.
int CPopupMenuPainter::TextWidth(const CSkinPopupMenu::Item& item) const {
    platform::DeviceContext info;
    SelectItemFont(info, item);
    return info.GetTextExtent(item.text).cx;
}

void CPopupMenuPainter::EraseBackground(platform::DeviceContext& dc, const platform::RECT& client) const {
    dc.FillSolidRect(client, m_colours.background);
    // Drawn after the fill, which would otherwise cover the outline.
    dc.FrameRect(client, m_colours.border);
}

// For a row with top 20 the box runs from x 3 to 20 and y 20 to 36, the row's last pixel line. The
// 16 by 15 icon fits inside it, from x 4 and y 21.
void CPopupMenuPainter::DrawIcon(platform::DeviceContext& dc, int icon, int top, bool hot) const {
    // Light above and left, shadow below and right: a raised button when hot;
    // the background colour rubs the box out otherwise.
    const platform::COLORREF light = hot ? m_colours.light : m_colours.background;
    const platform::COLORREF shadow = hot ? m_colours.shadow : m_colours.background;
    dc.DrawLine(kIconBoxLeft, top + kIconBoxBottom, kIconBoxLeft, top, light);
    dc.DrawLine(kIconBoxLeft, top, kIconBoxRight, top, light);
    dc.DrawLine(kIconBoxRight, top, kIconBoxRight, top + kIconBoxBottom, shadow);
    dc.DrawLine(kIconBoxRight, top + kIconBoxBottom, kIconBoxLeft, top + kIconBoxBottom, shadow);
    if (m_iconStrip) {
        // Icons stand side by side in the strip: icon 3 is copied from x 48. Pixels in the key
        // colour are left out, so the background shows through.
        dc.TransparentBlt(kIconBoxLeft + 1, top + 1, kIconWidth, kIconHeight, *m_iconStrip, icon * kIconWidth, 0,
                          m_colours.iconKey);
    }
}

void CPopupMenuPainter::DrawItem(platform::DeviceContext& dc, const CSkinPopupMenu::Item& item, int width,
                                 bool hot) const {
    if (item.flags & CSkinPopupMenu::kSeparator) {
        // The middle line of the separator's 5 pixels.
        dc.DrawLine(0, item.top + 2, width, item.top + 2, m_colours.border);
        return;
    }
    const bool hasIcon = item.icon >= 0;
    if (hasIcon) DrawIcon(dc, item.icon, item.top, hot);
    // The fill stops one pixel short on the right and at the bottom, as an
    // outline-less rectangle does.
    const int left = hasIcon ? kTextAreaWithIcon : kTextAreaPlain;
    // Filled when not hot too, which wipes out an earlier highlight. In a window 200 wide with an
    // icon, the fill covers x 21 to 196.
    dc.FillSolidRect(platform::RECT{left, item.top, width - 3, item.top + popup_menu::kItemHeight},
                     hot ? m_colours.hotBackground : m_colours.background);

    SelectItemFont(dc, item);
    platform::COLORREF colour = m_colours.text;
    // Hot wins over grey: HitTest returns grey items, so one under the mouse is drawn in the hot
    // colour.
    if (hot) {
        colour = m_colours.hotText;
    } else if (item.flags & CSkinPopupMenu::kGrey) {
        colour = m_colours.greyText;
    }
    dc.SetTextColor(colour);
    const int fontHeight = LineHeight((item.flags & CSkinPopupMenu::kBold) != 0);
    // Centres the line in the row: a font 13 high starts 2 pixels below the top. The x is the same
    // with or without an icon, so the texts line up.
    dc.TextOutPrefixed(kTextX, item.top + (popup_menu::kItemHeight - fontHeight) / 2, item.text);
}
