#pragma once
// Paints any row of a skin table by handing it to the painter of its shape.
#include <QImage>

#include "BackgroundPainter.h"
#include "ButtonPainter.h"
#include "CaptionPainter.h"
#include "SkinFonts.h"
#include "SkinRow.h"

namespace skingen {

class SkinPainter {
public:
    explicit SkinPainter(const SkinFonts& fonts) : m_background(fonts), m_button(fonts), m_caption(fonts) {}

    // A 32-bit opaque image of the row's size, magenta where it is cut away.
    QImage Paint(const SkinRow& row) const;

private:
    BackgroundPainter m_background;
    ButtonPainter m_button;
    CaptionPainter m_caption;
};

}  // namespace skingen
