#pragma once
// Paints an icon: a rounded tile with a pictogram, magenta-keyed around it.
#include <QImage>

#include "SkinRow.h"

namespace skingen {

class IconPainter {
public:
    // row.shape must be Icon (16x16 or 32x32); row.label names the pictogram.
    static QImage Paint(const SkinRow& row);
};

}  // namespace skingen
