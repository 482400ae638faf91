#include "ButtonPainter.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ButtonLook.h"
#include "KeyedCanvas.h"
#include "Pictogram.h"

namespace skingen {

namespace {

QPainterPath FaceOutline(const QRectF& r, bool round) {
    QPainterPath path;
    if (round) {
        path.addEllipse(r);
    } else {
        const qreal radius = std::min(r.height() / 2.0, 9.0);
        path.addRoundedRect(r, radius, radius);
    }
    return path;
}

}  // namespace

void ButtonPainter::PaintTool(QPainter& p, const SkinRow& row, const ButtonLook& look, const QRectF& face) const {
    // The first word of the label is the pictogram, the rest the words under it.
    const QString pictogram = row.label.section(' ', 0, 0);
    const QString text = row.label.section(' ', 1);
    const qreal textHeight = text.isEmpty() ? 0 : (text.contains('\n') ? 22 : 12);
    const qreal side = std::min({face.width() - 12, face.height() - textHeight - 10, 20.0});
    const QRectF box(face.center().x() - side / 2, face.top() + 4 + (face.height() - textHeight - 8 - side) / 2, side,
                     side);
    Pictogram::Draw(p, pictogram, box, QColor(look.ink), QColor::fromRgb(look.top));
    if (text.isEmpty()) return;
    p.setFont(m_fonts.Font(10, true));
    p.setPen(QColor(look.ink));
    p.drawText(QRectF(face.left(), face.bottom() - textHeight - 2, face.width(), textHeight),
               Qt::AlignHCenter | Qt::AlignVCenter, text);
}

QImage ButtonPainter::Paint(const SkinRow& row) const {
    const bool glyph = row.shape == SkinShape::Glyph;
    const ButtonLook look = ButtonLook::For(row.look, row.state);
    KeyedCanvas canvas(row.width, row.height);
    QPainter p(&canvas.Image());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QRectF whole(0, 0, row.width, row.height);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(look.border));
    p.drawPath(FaceOutline(whole, glyph));

    const QRectF face = whole.adjusted(1, 1, -1, -1);
    QLinearGradient gradient(face.topLeft(), face.bottomLeft());
    gradient.setColorAt(0, QColor(look.top));
    gradient.setColorAt(1, QColor(look.bottom));
    p.setBrush(gradient);
    p.drawPath(FaceOutline(face, glyph));

    // A light line just under the top rim (raised) or a shadow there (sunken).
    const QPainterPath facePath = FaceOutline(face, glyph);
    p.save();
    p.setClipPath(facePath);
    p.setBrush(Qt::NoBrush);
    if (look.highlight > 0) {
        p.setPen(QPen(QColor(255, 255, 255, look.highlight), 1.0));
        p.drawPath(FaceOutline(face.adjusted(0.5, 0.5, -0.5, -0.5), glyph).translated(0, 0.5));
    } else if (look.sunken) {
        p.setPen(QPen(QColor(0, 0, 0, 110), 2.0));
        p.drawPath(FaceOutline(face.adjusted(0, 0, 0, 0), glyph).translated(0, 1));
    }
    p.restore();

    const QPointF shift = look.sunken ? QPointF(1, 1) : QPointF(0, 0);
    if (row.shape == SkinShape::Tool) {
        PaintTool(p, row, look, face.translated(shift));
    } else if (glyph) {
        const qreal inset = std::max<qreal>(3.0, row.width * 0.31);
        const QRectF box = whole.adjusted(inset, inset, -inset, -inset).translated(shift);
        const QColor ground = QColor::fromRgb(look.top).toRgb();
        Pictogram::Draw(p, row.label, box, QColor(look.ink), ground);
    } else if (!row.label.isEmpty()) {
        // Two-line labels share the height; any label shrinks until it fits the width.
        const int lines = static_cast<int>(row.label.count('\n')) + 1;
        int pixelSize = std::clamp(static_cast<int>(row.height * 0.48 / lines * (lines > 1 ? 1.5 : 1.0)), 10, 18);
        while (pixelSize > 8 &&
               QFontMetrics(m_fonts.Font(pixelSize, true)).boundingRect(QRect(), 0, row.label).width() > row.width - 6)
            --pixelSize;
        p.setFont(m_fonts.Font(pixelSize, true));
        const QRectF textBox = face.translated(shift).adjusted(0, 0, 0, 0.5);
        const bool darkInk = qGray(look.ink) < 128;
        // An engraved edge: light under dark ink, dark under light ink.
        if (row.state != ButtonState::Disabled) {
            p.setPen(darkInk ? QColor(255, 255, 255, 70) : QColor(0, 0, 0, 130));
            p.drawText(textBox.translated(0, 1), Qt::AlignCenter, row.label);
        }
        p.setPen(QColor(look.ink));
        p.drawText(textBox, Qt::AlignCenter, row.label);
    }
    p.end();
    return canvas.Flatten();
}

}  // namespace skingen
