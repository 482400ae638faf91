#include "CaptionPainter.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

#include "KeyedCanvas.h"
#include "Theme.h"

namespace skingen {

namespace {

// The largest size up to max at which text fits the box.
QFont Fitting(const SkinFonts& fonts, const QString& text, const QSizeF& box, int max) {
    int size = max;
    while (size > 7) {
        const QFontMetrics m(fonts.Font(size, true));
        if (m.horizontalAdvance(text) <= box.width() && m.height() <= box.height() + 3) break;
        --size;
    }
    return fonts.Font(size, true);
}

}  // namespace

QImage CaptionPainter::Paint(const SkinRow& row) const {
    KeyedCanvas canvas(row.width, row.height);
    QPainter p(&canvas.Image());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF whole(0, 0, row.width, row.height);

    if (row.look == "title") {
        const qreal radius = row.height / 2.0;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(theme::kOutline));
        p.drawRoundedRect(whole, radius, radius);
        QLinearGradient plate(0, 0, 0, row.height);
        plate.setColorAt(0, QColor(theme::kBandTop));
        plate.setColorAt(1, QColor(theme::kBandBottom));
        p.setBrush(plate);
        p.drawRoundedRect(whole.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
        // An amber lamp at the left: the mark of the page shown.
        p.setBrush(QColor(theme::kAccent));
        p.drawEllipse(QPointF(radius + 2, row.height / 2.0), row.height * 0.16, row.height * 0.16);
        const QRectF text = whole.adjusted(radius * 2 + 4, 0, -radius, 0);
        p.setFont(Fitting(m_fonts, row.label, text.size(), 15));
        p.setPen(QColor(0, 0, 0, 150));
        p.drawText(text.translated(0, 1), Qt::AlignRight | Qt::AlignVCenter, row.label);
        p.setPen(QColor(theme::kText));
        p.drawText(text, Qt::AlignRight | Qt::AlignVCenter, row.label);
    } else {
        QLinearGradient band(0, 0, 0, row.height);
        band.setColorAt(0, QColor(theme::kBandTop));
        band.setColorAt(1, QColor(theme::kBandBottom));
        p.fillRect(whole, band);
        p.setFont(Fitting(m_fonts, row.label, whole.size(), 12));
        p.setPen(QColor(theme::kAccentLight));
        p.drawText(whole, Qt::AlignCenter, row.label);
    }
    p.end();
    return canvas.Flatten();
}

}  // namespace skingen
