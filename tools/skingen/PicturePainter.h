#pragma once
// Paints the small pictures that are not buttons: pictogram tiles (the audio
// on/off pictures), menu icon strips and status animation frames.
#include <QImage>

#include "SkinRow.h"

namespace skingen {

class PicturePainter {
public:
    // row.shape must be Picture, Strip or Status.
    static QImage Paint(const SkinRow& row);
};

}  // namespace skingen
