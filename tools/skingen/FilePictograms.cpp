#include "FilePictograms.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace skingen {

namespace {

// A folder: the back with its tab, and the front either flat (closed) or
// tilted forward (open), which is what tells the two apart at 16 pixels.
void Folder(QPainter& p, const QRectF& s, const QColor& color, const QColor& ground, bool open) {
    const qreal side = s.width();
    const qreal line = std::max<qreal>(1.0, side / 12.0);
    p.setPen(QPen(color, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath back;
    back.moveTo(s.left(), s.bottom() - side * 0.08);
    back.lineTo(s.left(), s.top() + side * 0.12);
    back.lineTo(s.left() + side * 0.38, s.top() + side * 0.12);
    back.lineTo(s.left() + side * 0.48, s.top() + side * 0.25);
    back.lineTo(s.right() - side * 0.06, s.top() + side * 0.25);
    back.lineTo(s.right() - side * 0.06, s.top() + side * 0.42);
    p.drawPath(back);
    QPainterPath front;
    if (open) {
        front.moveTo(s.left(), s.bottom() - side * 0.08);
        front.lineTo(s.left() + side * 0.22, s.top() + side * 0.45);
        front.lineTo(s.right(), s.top() + side * 0.45);
        front.lineTo(s.right() - side * 0.22, s.bottom() - side * 0.08);
    } else {
        front.moveTo(s.left(), s.top() + side * 0.40);
        front.lineTo(s.right() - side * 0.06, s.top() + side * 0.40);
        front.lineTo(s.right() - side * 0.06, s.bottom() - side * 0.08);
        front.lineTo(s.left(), s.bottom() - side * 0.08);
    }
    front.closeSubpath();
    p.setBrush(open ? color : ground);
    p.drawPath(front);
}

// A sheet with a folded corner; filled marks the selected document.
void Document(QPainter& p, const QRectF& s, const QColor& color, const QColor& ground, bool filled) {
    const qreal side = s.width();
    const qreal line = std::max<qreal>(1.0, side / 12.0);
    const qreal fold = side * 0.3;
    const QRectF sheet(s.left() + side * 0.16, s.top(), side * 0.68, side);
    QPainterPath path;
    path.moveTo(sheet.left(), sheet.top());
    path.lineTo(sheet.right() - fold, sheet.top());
    path.lineTo(sheet.right(), sheet.top() + fold);
    path.lineTo(sheet.right(), sheet.bottom());
    path.lineTo(sheet.left(), sheet.bottom());
    path.closeSubpath();
    p.setPen(QPen(color, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(filled ? color : ground);
    p.drawPath(path);
    // Text lines on the sheet, in the colour that stands out from it.
    p.setPen(QPen(filled ? ground : color, line));
    for (int i = 0; i < 3; ++i) {
        const qreal y = sheet.top() + fold + side * 0.14 + i * side * 0.17;
        if (y > sheet.bottom() - line) break;
        p.drawLine(QPointF(sheet.left() + side * 0.14, y), QPointF(sheet.right() - side * 0.14, y));
    }
}

void Film(QPainter& p, const QRectF& s, const QColor& color, const QColor& ground) {
    const qreal side = s.width();
    const QRectF strip(s.left(), s.top() + side * 0.12, side, side * 0.76);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(strip, side * 0.08, side * 0.08);
    p.setBrush(ground);
    const qreal hole = side * 0.11;
    for (int i = 0; i < 4; ++i) {
        const qreal x = strip.left() + side * 0.07 + i * side * 0.25;
        p.drawRect(QRectF(x, strip.top() + side * 0.05, hole, hole));
        p.drawRect(QRectF(x, strip.bottom() - side * 0.05 - hole, hole, hole));
    }
    p.drawRect(QRectF(strip.left() + side * 0.12, strip.top() + side * 0.24, side * 0.76, side * 0.28));
}

void Check(QPainter& p, const QRectF& s, const QColor& color) {
    const qreal side = s.width();
    p.setPen(QPen(color, std::max<qreal>(2.0, side / 5.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(s.left() + side * 0.08, s.top() + side * 0.55);
    tick.lineTo(s.left() + side * 0.38, s.top() + side * 0.85);
    tick.lineTo(s.right() - side * 0.05, s.top() + side * 0.15);
    p.drawPath(tick);
}

void Undo(QPainter& p, const QRectF& s, const QColor& color) {
    const qreal side = s.width();
    p.setPen(QPen(color, std::max<qreal>(1.5, side / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QRectF arc(s.left() + side * 0.2, s.top() + side * 0.2, side * 0.75, side * 0.7);
    p.drawArc(arc, 90 * 16, -250 * 16);
    QPainterPath head;
    head.moveTo(s.left() + side * 0.62, s.top() + side * 0.02);
    head.lineTo(s.left() + side * 0.42, s.top() + side * 0.2);
    head.lineTo(s.left() + side * 0.62, s.top() + side * 0.38);
    p.drawPath(head);
}

}  // namespace

bool FilePictograms::Draw(QPainter& painter, const QString& name, const QRectF& s, const QColor& color,
                          const QColor& ground) {
    if (name == "folder" || name == "folder-open") {
        Folder(painter, s, color, ground, name == "folder-open");
    } else if (name == "document" || name == "page") {
        Document(painter, s, color, ground, name == "document");
    } else if (name == "film") {
        Film(painter, s, color, ground);
    } else if (name == "check") {
        Check(painter, s, color);
    } else if (name == "undo") {
        Undo(painter, s, color);
    } else {
        return false;
    }
    return true;
}

}  // namespace skingen
