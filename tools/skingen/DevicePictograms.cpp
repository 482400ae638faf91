#include "DevicePictograms.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace skingen {

namespace {

void Speaker(QPainter& p, const QRectF& s, const QColor& color, bool on) {
    const qreal side = s.width();
    QPainterPath cone;
    cone.moveTo(s.left(), s.top() + side * 0.34);
    cone.lineTo(s.left() + side * 0.22, s.top() + side * 0.34);
    cone.lineTo(s.left() + side * 0.5, s.top() + side * 0.08);
    cone.lineTo(s.left() + side * 0.5, s.bottom() - side * 0.08);
    cone.lineTo(s.left() + side * 0.22, s.bottom() - side * 0.34);
    cone.lineTo(s.left(), s.bottom() - side * 0.34);
    cone.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(cone);
    const qreal line = std::max<qreal>(1.2, side / 9.0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, line, Qt::SolidLine, Qt::RoundCap));
    if (on) {
        // Two sound waves.
        for (int i = 1; i <= 2; ++i) {
            const qreal r = side * 0.2 * i;
            const QRectF arc(s.left() + side * 0.5 - r, s.center().y() - r, 2 * r, 2 * r);
            p.drawArc(arc, -45 * 16, 90 * 16);
        }
    } else {
        const QRectF cross(s.left() + side * 0.62, s.top() + side * 0.32, side * 0.34, side * 0.36);
        p.drawLine(cross.topLeft(), cross.bottomRight());
        p.drawLine(cross.topRight(), cross.bottomLeft());
    }
}

void Eye(QPainter& p, const QRectF& s, const QColor& color, const QColor& ground) {
    const qreal side = s.width();
    QPainterPath lid;
    lid.moveTo(s.left(), s.center().y());
    lid.quadTo(s.center().x(), s.top() + side * 0.02, s.right(), s.center().y());
    lid.quadTo(s.center().x(), s.bottom() - side * 0.02, s.left(), s.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(lid);
    p.setBrush(ground);
    p.drawEllipse(s.center(), side * 0.22, side * 0.22);
    p.setBrush(color);
    p.drawEllipse(s.center(), side * 0.11, side * 0.11);
}

}  // namespace

bool DevicePictograms::Draw(QPainter& painter, const QString& name, const QRectF& s, const QColor& color,
                            const QColor& ground) {
    const qreal side = s.width();
    if (name == "speaker" || name == "mute") {
        Speaker(painter, s, color, name == "speaker");
    } else if (name == "eye") {
        Eye(painter, s, color, ground);
    } else if (name == "dot") {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(s.center(), side * 0.42, side * 0.42);
    } else if (name == "ring") {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(color, std::max<qreal>(1.0, side / 6.0)));
        painter.drawEllipse(s.center(), side * 0.38, side * 0.38);
    } else {
        return false;
    }
    return true;
}

}  // namespace skingen
