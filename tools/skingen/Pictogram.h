#pragma once
// Simple line pictograms by name, for glyph buttons and icons.
#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace skingen {

class Pictogram {
public:
    // The names a table may use: close, minimise, play, pause, stop, record,
    // camera, album, folder, folder-open, document, page, film, check, undo,
    // speaker, mute, eye, dot, ring, and the symbols "×" for close and "_"
    // for minimise.
    static QStringList Names();
    static bool IsKnown(const QString& name);

    // Draws the pictogram centred in box (its largest square) in color; parts
    // cut out of a filled shape take ground, the colour it is drawn on.
    // Unknown names draw nothing.
    static void Draw(QPainter& painter, const QString& name, const QRectF& box, const QColor& color,
                     const QColor& ground);
};

}  // namespace skingen
