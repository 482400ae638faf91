#pragma once
// Pictograms of files and editing: folders, documents, film, check, undo.
#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace skingen {

class FilePictograms {
public:
    // Draws the named pictogram into the square s with the painter's pen
    // already set to color; returns false for a name this set does not know.
    static bool Draw(QPainter& painter, const QString& name, const QRectF& s, const QColor& color,
                     const QColor& ground);
};

}  // namespace skingen
