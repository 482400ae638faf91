#pragma once
// The colours of a button face for each look and state: a pure lookup, so
// every button of the skin in the same state looks alike.
#include <QColor>
#include <QString>

#include "SkinRow.h"

namespace skingen {

struct ButtonLook {
    QRgb top;         // face gradient, top
    QRgb bottom;      // face gradient, bottom
    QRgb border;      // the one-pixel rim
    QRgb ink;         // label or pictogram
    int highlight;    // alpha of the light line under the top rim; 0 for none
    bool sunken;      // pressed: a shadow under the top rim, content moved 1px right and down

    // The look for a table look name ("plain", "accent", "danger", "page") and state;
    // unknown names fall back to plain.
    static ButtonLook For(const QString& look, ButtonState state);
};

}  // namespace skingen
