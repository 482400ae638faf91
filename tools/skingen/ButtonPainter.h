#pragma once
// Paints one state of a labelled pill button, a round glyph button or a tool
// button (pictogram over words), on
// magenta-keyed corners.
#include <QImage>
#include <QRectF>

class QPainter;

#include "ButtonLook.h"
#include "SkinFonts.h"
#include "SkinRow.h"

namespace skingen {

class ButtonPainter {
public:
    explicit ButtonPainter(const SkinFonts& fonts) : m_fonts(fonts) {}

    // row.shape must be Button, Glyph or Tool.
    QImage Paint(const SkinRow& row) const;

private:
    void PaintTool(QPainter& p, const SkinRow& row, const ButtonLook& look, const QRectF& face) const;

    const SkinFonts& m_fonts;
};

}  // namespace skingen
