#pragma once
// Paints the places of a window's controls into its background: wells for
// trees and lists (black), edits (light or dark grey), picture views, thumbnail
// slots and scroll bar grooves, home-page links and small labels.
#include <QPainter>

#include "SkinFonts.h"
#include "SkinRow.h"

namespace skingen {

class PlacePainter {
public:
    explicit PlacePainter(const SkinFonts& fonts) : m_fonts(fonts) {}

    // Paints one place; kinds the table reader refused never get here.
    void Paint(QPainter& p, const SkinPlace& place) const;

private:
    const SkinFonts& m_fonts;
};

}  // namespace skingen
