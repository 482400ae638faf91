#pragma once
// Paints a window background: an irregular outline cut by magenta, a title
// band with an accent line, a bevelled graphite body and a sunken panel where
// the window's content goes.
#include <QImage>

#include "PlacePainter.h"
#include "SkinFonts.h"
#include "SkinRow.h"

namespace skingen {

class BackgroundPainter {
public:
    explicit BackgroundPainter(const SkinFonts& fonts) : m_fonts(fonts), m_places(fonts) {}

    // row.shape must be Background; row.look picks the outline: "tabbed" (a
    // title tab rising at the top left, the bottom right corner cut off),
    // "notched" (top right and bottom left corners cut off), "rounded",
    // "framed" (notched, a title band and no panel: the row's places show
    // where the controls go), "eared" (framed, its body a little lower and a
    // socket rising at the top right for a close button at the very top),
    // "page" (a notched body without band, for the
    // editor's pages) or "splash" (rounded, the label large in the middle).
    QImage Paint(const SkinRow& row) const;

private:
    const SkinFonts& m_fonts;
    PlacePainter m_places;
};

}  // namespace skingen
