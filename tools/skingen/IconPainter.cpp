#include "IconPainter.h"

#include <QLinearGradient>
#include <QPainter>

#include "KeyedCanvas.h"
#include "Pictogram.h"
#include "Theme.h"

namespace skingen {

QImage IconPainter::Paint(const SkinRow& row) {
    const bool accent = row.look == "accent";
    // Tree icons: white drawings on black, like the tree they sit in.
    const bool mono = row.look == "mono";
    const qreal side = row.width;
    const qreal radius = side / 4.5;
    KeyedCanvas canvas(row.width, row.height);
    QPainter p(&canvas.Image());
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF tile(0, 0, side, side);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(accent ? 0xFF4A2A08 : mono ? 0xFF000000 : theme::kOutline));
    p.drawRoundedRect(tile, radius, radius);
    QLinearGradient face(0, 0, 0, side);
    face.setColorAt(0, QColor(accent ? theme::kAccentLight : mono ? 0xFF000000 : 0xFF5B5F67));
    face.setColorAt(1, QColor(accent ? theme::kAccentDark : mono ? 0xFF000000 : 0xFF34373C));
    p.setBrush(face);
    p.drawRoundedRect(tile.adjusted(1, 1, -1, -1), radius - 1, radius - 1);

    const qreal inset = mono ? 1.5 : side <= 16 ? 3 : 6;
    const QColor ink(accent ? theme::kTextOnAccent : mono ? 0xFFFFFFFF : theme::kAccent);
    const QColor ground(accent ? theme::kAccent : mono ? 0xFF000000 : 0xFF484B51);
    Pictogram::Draw(p, row.label, tile.adjusted(inset, inset, -inset, -inset), ink, ground);
    p.end();
    return canvas.Flatten();
}

}  // namespace skingen
