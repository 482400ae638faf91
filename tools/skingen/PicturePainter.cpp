#include "PicturePainter.h"

#include <QLinearGradient>
#include <QPainter>

#include "KeyedCanvas.h"
#include "Pictogram.h"
#include "Theme.h"

namespace skingen {

namespace {

void PaintTile(QPainter& p, const SkinRow& row) {
    const QRectF tile(0, 0, row.width, row.height);
    const qreal radius = std::min(row.width, row.height) / 4.0;
    const bool accent = row.look == "accent";
    const bool dim = row.look == "dim";
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(theme::kOutline));
    p.drawRoundedRect(tile, radius, radius);
    QLinearGradient face(0, 0, 0, row.height);
    face.setColorAt(0, QColor(accent ? theme::kAccentLight : dim ? theme::kPanel : 0xFF50545B));
    face.setColorAt(1, QColor(accent ? theme::kAccentDark : dim ? theme::kPanelShadow : 0xFF2E3035));
    p.setBrush(face);
    p.drawRoundedRect(tile.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    const QColor ink(accent ? theme::kTextOnAccent : dim ? theme::kTextDim : theme::kAccentLight);
    const QColor ground(accent ? theme::kAccent : dim ? theme::kPanel : 0xFF3F4248);
    const qreal inset = std::max<qreal>(2.0, std::min(row.width, row.height) * 0.2);
    Pictogram::Draw(p, row.label, tile.adjusted(inset, inset, -inset, -inset), ink, ground);
}

// Menu icon cells: an amber badge behind a dark pictogram reads on the
// menu's light grey and on its dark hot background alike.
void PaintStrip(QPainter& p, const SkinRow& row) {
    const QStringList cells = row.label.split(' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QRectF cell(static_cast<qreal>(i * 16), 0, 16, 15);
        const QRectF badge = cell.adjusted(1, 0.5, -1, -0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF4A2A08));
        p.drawRoundedRect(badge, 3, 3);
        p.setBrush(QColor(theme::kAccent));
        p.drawRoundedRect(badge.adjusted(1, 1, -1, -1), 2, 2);
        Pictogram::Draw(p, cells[i], badge.adjusted(3, 3, -3, -3), QColor(theme::kTextOnAccent),
                        QColor(theme::kAccent));
    }
}

// Frame n of four lights bar n: played in a loop, a light runs left to right.
void PaintStatus(QPainter& p, const SkinRow& row) {
    const int frame = row.label.toInt();
    const QRectF whole(0, 0, row.width, row.height);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(theme::kPanelShadow));
    p.drawRoundedRect(whole, row.height / 2.0, row.height / 2.0);
    const qreal pad = 2;
    const qreal bar = (row.width - pad * 5) / 4.0;
    for (int i = 0; i < 4; ++i) {
        const QRectF r(pad + i * (bar + pad), pad, bar, row.height - 2 * pad);
        const int distance = (frame - i + 4) % 4;
        const QRgb colours[] = {theme::kAccentLight, theme::kAccentDark, 0xFF5A3A14, 0xFF34302A};
        p.setBrush(QColor(colours[distance]));
        p.drawRoundedRect(r, 1.5, 1.5);
    }
}

}  // namespace

QImage PicturePainter::Paint(const SkinRow& row) {
    KeyedCanvas canvas(row.width, row.height);
    QPainter p(&canvas.Image());
    p.setRenderHint(QPainter::Antialiasing);
    switch (row.shape) {
        case SkinShape::Strip: PaintStrip(p, row); break;
        case SkinShape::Status: PaintStatus(p, row); break;
        default: PaintTile(p, row); break;
    }
    p.end();
    return canvas.Flatten();
}

}  // namespace skingen
