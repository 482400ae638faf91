#include "Pictogram.h"

#include "DevicePictograms.h"
#include "FilePictograms.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace skingen {

namespace {

QString Canonical(const QString& name) {
    if (name == QString::fromUtf8("×")) return "close";
    if (name == "_" || name == "minimize") return "minimise";
    return name;
}

const QStringList kNames = {"close", "minimise", "play",  "pause", "stop",   "record", "camera",
                            "album", "folder",   "folder-open", "document", "page", "film", "check",
                            "undo",  "speaker",  "mute", "eye",  "dot",    "ring"};

QRectF Square(const QRectF& box) {
    const qreal side = std::min(box.width(), box.height());
    return QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
}

}  // namespace

QStringList Pictogram::Names() { return kNames + QStringList{QString::fromUtf8("×"), "_"}; }

bool Pictogram::IsKnown(const QString& name) { return kNames.contains(Canonical(name)); }

void Pictogram::Draw(QPainter& painter, const QString& name, const QRectF& box, const QColor& color,
                     const QColor& ground) {
    const QString what = Canonical(name);
    const QRectF s = Square(box);
    const qreal side = s.width();
    const qreal stroke = std::max<qreal>(1.5, side / 5.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    if (what == "close") {
        painter.drawLine(s.topLeft(), s.bottomRight());
        painter.drawLine(s.topRight(), s.bottomLeft());
    } else if (what == "minimise") {
        const qreal y = s.bottom() - stroke / 2;
        painter.drawLine(QPointF(s.left(), y), QPointF(s.right(), y));
    } else if (what == "play") {
        QPainterPath tri;
        tri.moveTo(s.left() + side * 0.15, s.top());
        tri.lineTo(s.right(), s.center().y());
        tri.lineTo(s.left() + side * 0.15, s.bottom());
        tri.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPath(tri);
    } else if (what == "pause") {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        const qreal bar = side * 0.32;
        painter.drawRect(QRectF(s.left() + side * 0.08, s.top(), bar, side));
        painter.drawRect(QRectF(s.right() - side * 0.08 - bar, s.top(), bar, side));
    } else if (what == "stop") {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(s.adjusted(side * 0.08, side * 0.08, -side * 0.08, -side * 0.08), side * 0.12,
                                side * 0.12);
    } else if (what == "record") {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(s.adjusted(side * 0.05, side * 0.05, -side * 0.05, -side * 0.05));
    } else if (what == "camera") {
        // Filled shapes with the lens cut out read even at 12 pixels.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        const QRectF body(s.left(), s.top() + side * 0.22, side, side * 0.70);
        painter.drawRoundedRect(QRectF(s.left() + side * 0.28, s.top() + side * 0.06, side * 0.44, side * 0.24),
                                side * 0.06, side * 0.06);
        painter.drawRoundedRect(body, side * 0.14, side * 0.14);
        const QPointF c = body.center();
        painter.setBrush(ground);
        painter.drawEllipse(c, side * 0.25, side * 0.25);
        painter.setBrush(color);
        painter.drawEllipse(c, side * 0.12, side * 0.12);
    } else if (what == "album") {
        const qreal line = std::max<qreal>(1.0, side / 10.0);
        pen.setWidthF(line);
        painter.setPen(pen);
        const QRectF back(s.left() + side * 0.22, s.top() + side * 0.08, side * 0.72, side * 0.58);
        const QRectF front(s.left() + side * 0.06, s.top() + side * 0.30, side * 0.72, side * 0.58);
        painter.drawRoundedRect(back, side * 0.06, side * 0.06);
        painter.setBrush(color);
        painter.drawRoundedRect(front, side * 0.06, side * 0.06);
        // A mountain cut out of the front picture.
        QPainterPath hill;
        hill.moveTo(front.left() + front.width() * 0.14, front.bottom() - front.height() * 0.18);
        hill.lineTo(front.left() + front.width() * 0.42, front.top() + front.height() * 0.38);
        hill.lineTo(front.left() + front.width() * 0.62, front.bottom() - front.height() * 0.34);
        hill.lineTo(front.left() + front.width() * 0.74, front.top() + front.height() * 0.55);
        hill.lineTo(front.right() - front.width() * 0.12, front.bottom() - front.height() * 0.18);
        hill.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawPath(hill);
    } else if (!FilePictograms::Draw(painter, what, s, color, ground)) {
        DevicePictograms::Draw(painter, what, s, color, ground);
    }
    painter.restore();
}

}  // namespace skingen
