#pragma once
// Paints one state of a labelled pill button or of a round glyph button, on
// magenta-keyed corners.
#include <QImage>

#include "SkinFonts.h"
#include "SkinRow.h"

namespace skingen {

class ButtonPainter {
public:
    explicit ButtonPainter(const SkinFonts& fonts) : m_fonts(fonts) {}

    // row.shape must be Button or Glyph.
    QImage Paint(const SkinRow& row) const;

private:
    const SkinFonts& m_fonts;
};

}  // namespace skingen
