#pragma once
// Pictograms of the camera's controls: sound on and off, watching, lamps.
#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace skingen {

class DevicePictograms {
public:
    // Draws the named pictogram into the square s in color; returns false for
    // a name this set does not know.
    static bool Draw(QPainter& painter, const QString& name, const QRectF& s, const QColor& color,
                     const QColor& ground);
};

}  // namespace skingen
