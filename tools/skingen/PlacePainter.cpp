#include "PlacePainter.h"

#include <QFontMetrics>

#include "Theme.h"

namespace skingen {

namespace {

// A sunken well: a shadow above and left, a light lip below and right, and the
// fill the control itself erases with, so the control blends into the picture.
void Well(QPainter& p, const QRectF& r, const QColor& fill, qreal radius) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(theme::kPanelLight));
    p.drawRoundedRect(r.adjusted(-1, -1, 2, 2), radius, radius);
    p.setBrush(QColor(theme::kPanelShadow));
    p.drawRoundedRect(r.adjusted(-2, -2, 1, 1), radius, radius);
    p.setBrush(fill);
    p.drawRoundedRect(r.adjusted(-1, -1, 1, 1), radius, radius);
    p.fillRect(r, fill);
}

}  // namespace

void PlacePainter::Paint(QPainter& p, const SkinPlace& place) const {
    const QRectF r(place.rect);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (place.kind == "tree" || place.kind == "list") {
        Well(p, r, Qt::black, 3);
    } else if (place.kind == "edit") {
        Well(p, r, QColor(0xCC, 0xCC, 0xCC), 2);
    } else if (place.kind == "dark-edit") {
        Well(p, r, QColor(0x33, 0x33, 0x33), 2);
    } else if (place.kind == "view") {
        Well(p, r, QColor(theme::kPanel), 3);
    } else if (place.kind == "slot") {
        p.setPen(QPen(QColor(theme::kPanelLight), 1));
        p.setBrush(QColor(0xFF101113));
        p.drawRect(r.adjusted(-1.5, -1.5, 0.5, 0.5));
    } else if (place.kind == "groove") {
        const qreal radius = std::min(r.width(), r.height()) / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(theme::kPanelShadow));
        p.drawRoundedRect(r, radius, radius);
    } else if (place.kind == "link") {
        // A web link: underlined amber words on a faint plate, the whole
        // rectangle being what the window treats as the link.
        p.setPen(QPen(QColor(theme::kAccentDark), 1));
        p.setBrush(QColor(0x26, 0x1A, 0x0C));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), r.height() / 2, r.height() / 2);
        QFont font = m_fonts.Font(12, true);
        font.setUnderline(true);
        p.setFont(font);
        p.setPen(QColor(theme::kAccentLight));
        p.drawText(r, Qt::AlignCenter, place.text);
    } else if (place.kind == "text") {
        p.setFont(m_fonts.Font(std::clamp(place.rect.height() - 3, 9, 13), true));
        p.setPen(QColor(theme::kTextDim));
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, place.text);
    }
    p.restore();
}

}  // namespace skingen
