#pragma once
// Paints a window background: an irregular outline cut by magenta, a title
// band with an accent line, a bevelled graphite body and a sunken panel where
// the window's content goes.
#include <QImage>

#include "SkinFonts.h"
#include "SkinRow.h"

namespace skingen {

class BackgroundPainter {
public:
    explicit BackgroundPainter(const SkinFonts& fonts) : m_fonts(fonts) {}

    // row.shape must be Background; row.look picks the outline: "tabbed" (a
    // title tab rising at the top left, the bottom right corner cut off),
    // "notched" (top right and bottom left corners cut off) or "rounded".
    QImage Paint(const SkinRow& row) const;

private:
    const SkinFonts& m_fonts;
};

}  // namespace skingen
