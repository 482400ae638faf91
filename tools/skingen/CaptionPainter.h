#pragma once
// Paints lettered pictures: page titles and the small effect name labels.
#include <QImage>

#include "SkinFonts.h"
#include "SkinRow.h"

namespace skingen {

class CaptionPainter {
public:
    explicit CaptionPainter(const SkinFonts& fonts) : m_fonts(fonts) {}

    // row.shape must be Caption; look "title" is a rounded plate with an
    // accent bar, "label" plain words on the title band's colours.
    QImage Paint(const SkinRow& row) const;

private:
    const SkinFonts& m_fonts;
};

}  // namespace skingen
