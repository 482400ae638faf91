#include "BackgroundPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>

#include "KeyedCanvas.h"
#include "Pictogram.h"
#include "Theme.h"

namespace skingen {

namespace {

// Where the areas of a background lie; the table files quote these figures
// so that windows can place their controls.
struct Layout {
    qreal rise = 0;         // how far the title tab stands above the body
    qreal tabWidth = 0;     // 0: no tab
    qreal band = 30;        // the title band's bottom edge
    qreal radius = 12;      // corner rounding
    qreal cut = 0;          // length of the cut-off corners' legs
    qreal bottomStrip = 42; // the plain strip below the panel, for buttons
    qreal ear = 0;          // width of the socket rising at the top right, 0: none
};

// The socket of an "eared" window holds a 20 pixel close button placed at
// y 0, 12 pixels in from the right edge, with this much of the frame around it.
constexpr qreal kEarMargin = 6;
constexpr qreal kEarButton = 20;
constexpr qreal kEarRightInset = 12;

Layout LayoutFor(const SkinRow& row) {
    Layout l;
    if (row.look == "tabbed") {
        l.rise = 10;
        l.tabWidth = std::clamp(row.width * 0.45, 80.0, 220.0);
        l.band = 40;
        l.radius = 14;
        l.cut = 22;
        l.bottomStrip = 46;
    } else if (row.look == "notched") {
        l.radius = 10;
        l.cut = 16;
    } else if (row.look == "framed") {
        // A short cut, so that close buttons near the top right corner stay whole.
        l.band = 32;
        l.radius = 12;
        l.cut = 10;
    } else if (row.look == "eared") {
        // The body starts lower so that a close button at the window's very
        // top sits in a socket of the frame instead of on the top edge.
        l.rise = 8;
        l.band = 38;
        l.radius = 12;
        l.cut = 10;
        l.ear = kEarButton + 2 * kEarMargin;
    } else if (row.look == "page") {
        l.band = 0;
        l.radius = 10;
        l.cut = 14;
    } else if (row.look == "splash") {
        l.band = 0;
        l.radius = 18;
    }
    // Small windows keep a panel of some height.
    l.bottomStrip = std::min(l.bottomStrip, std::max<qreal>(0, (row.height - l.band) / 3));
    return l;
}

QPainterPath Triangle(QPointF a, QPointF b, QPointF c) {
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    return path;
}

QPainterPath Outline(const SkinRow& row, const Layout& l) {
    const qreal w = row.width;
    const qreal h = row.height;
    QPainterPath body;
    body.addRoundedRect(QRectF(0, l.rise, w, h - l.rise), l.radius, l.radius);

    if (l.tabWidth > 0) {
        // The tab, with a smooth shoulder down to the body's top edge.
        const qreal t = l.tabWidth;
        QPainterPath tab;
        tab.addRoundedRect(QRectF(0, 0, t, l.band), l.radius, l.radius);
        QPainterPath shoulder;
        shoulder.moveTo(t - l.radius - 2, 0);
        shoulder.cubicTo(t + 2, 0, t + 4, l.rise, t + 18, l.rise);
        shoulder.lineTo(t + 18, l.rise + l.radius + 4);
        shoulder.lineTo(t - l.radius - 2, l.rise + l.radius + 4);
        shoulder.closeSubpath();
        body = body.united(tab).united(shoulder);
        // Cut the bottom right corner.
        body = body.subtracted(Triangle({w - l.cut, h + 1}, {w + 1, h - l.cut}, {w + 1, h + 1}));
    } else if (l.cut > 0) {
        const qreal top = l.rise;
        body = body.subtracted(Triangle({w - l.cut, top - 1}, {w + 1, top - 1}, {w + 1, top + l.cut}));
        body = body.subtracted(Triangle({-1, h - l.cut}, {l.cut, h + 1}, {-1, h + 1}));
    }
    if (l.ear > 0) {
        // Joined to the body below its rounded top, so no notch shows between them.
        QPainterPath ear;
        const qreal left = w - kEarRightInset - kEarButton - kEarMargin;
        ear.addRoundedRect(QRectF(left, 0, l.ear, l.rise + l.radius + 4), 8, 8);
        body = body.united(ear);
    }
    return body.simplified();
}

void PaintBand(QPainter& p, const QPainterPath& inner, const SkinRow& row, const Layout& l);

void PaintBody(QPainter& p, const QPainterPath& outline, const SkinRow& row, const Layout& l) {
    // The dark rim: the whole shape in the outline colour, the body one pixel inside it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(theme::kOutline));
    p.drawPath(outline);

    QPainterPathStroker rim;
    rim.setWidth(2.0);
    rim.setJoinStyle(Qt::MiterJoin);
    const QPainterPath inner = outline.subtracted(rim.createStroke(outline));

    QLinearGradient body(0, 0, 0, row.height);
    body.setColorAt(0, QColor(theme::kBodyTop));
    body.setColorAt(1, QColor(theme::kBodyBottom));
    p.setBrush(body);
    p.drawPath(inner);

    if (l.band > 0) PaintBand(p, inner, row, l);

    // Bevel: light along the upper inner edge, fading out downwards.
    QLinearGradient light(0, 0, 0, row.height);
    light.setColorAt(0, QColor(255, 255, 255, 70));
    light.setColorAt(0.5, QColor(255, 255, 255, 14));
    light.setColorAt(1, QColor(0, 0, 0, 0));
    p.save();
    p.setClipPath(inner);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(light), 2.0));
    p.drawPath(inner);
    p.restore();
}

// Title band across the top of the shape, with an accent line under it.
void PaintBand(QPainter& p, const QPainterPath& inner, const SkinRow& row, const Layout& l) {
    QPainterPath bandRect;
    bandRect.addRect(QRectF(0, 0, row.width, l.band));
    QLinearGradient band(0, 0, 0, l.band);
    band.setColorAt(0, QColor(theme::kBandTop));
    band.setColorAt(1, QColor(theme::kBandBottom));
    p.setBrush(band);
    p.drawPath(inner.intersected(bandRect));

    // The accent line under the band, fading out to the right.
    QLinearGradient accent(0, 0, row.width, 0);
    accent.setColorAt(0, QColor(theme::kAccent));
    accent.setColorAt(0.55, QColor(theme::kAccentDark));
    accent.setColorAt(1, QColor(theme::kBandBottom));
    QPainterPath line;
    line.addRect(QRectF(0, l.band, row.width, 2));
    p.setBrush(accent);
    p.drawPath(inner.intersected(line));
}

void PaintPanel(QPainter& p, const SkinRow& row, const Layout& l) {
    // The newer looks show their controls' own places instead of one panel.
    if (row.look == "framed" || row.look == "eared" || row.look == "page" || row.look == "splash") return;
    const QRectF panel(12, l.band + 12, row.width - 24, row.height - l.band - 12 - l.bottomStrip);
    if (panel.height() < 8 || panel.width() < 8) return;
    // Sunken: dark above and left, a light lip below and right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(theme::kPanelLight));
    p.drawRoundedRect(panel.adjusted(0, 0, 1, 1), 6, 6);
    p.setBrush(QColor(theme::kPanelShadow));
    p.drawRoundedRect(panel.adjusted(-1, -1, 0, 0), 6, 6);
    p.setBrush(QColor(theme::kPanel));
    p.drawRoundedRect(panel, 6, 6);
}

// The splash: the product's name large in the middle under a camera.
void PaintSplash(QPainter& p, const SkinFonts& fonts, const SkinRow& row) {
    const qreal w = row.width, h = row.height;
    const qreal lens = std::min(w, h) * 0.22;
    Pictogram::Draw(p, "camera", QRectF(w / 2 - lens / 2, h * 0.14, lens, lens), QColor(theme::kAccent),
                    QColor(theme::kBodyTop));
    p.setFont(fonts.Font(static_cast<int>(std::clamp(h * 0.16, 14.0, 40.0)), true));
    const QRectF text(0, h * 0.18 + lens, w, h * 0.26);
    p.setPen(QColor(0, 0, 0, 150));
    p.drawText(text.translated(0, 2), Qt::AlignCenter, row.label);
    p.setPen(QColor(theme::kText));
    p.drawText(text, Qt::AlignCenter, row.label);
}

void PaintTitle(QPainter& p, const SkinFonts& fonts, const SkinRow& row, const Layout& l) {
    if (row.label.isEmpty() || l.band <= 0) return;
    const qreal mid = l.tabWidth > 0 ? l.band / 2 : (l.rise + l.band) / 2;
    const qreal left = l.tabWidth > 0 ? 16 : 14;
    // A small lens ring in the accent colour, as the product's mark.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(theme::kAccent), 2.0));
    p.drawEllipse(QPointF(left + 5, mid), 4.5, 4.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(theme::kAccentLight));
    p.drawEllipse(QPointF(left + 5, mid), 1.6, 1.6);

    const int pixelSize = l.tabWidth > 0 ? 14 : 13;
    p.setFont(fonts.Font(pixelSize, true));
    const qreal right = l.tabWidth > 0 ? l.tabWidth - 8 : row.width - 56;
    const QRectF text(left + 16, mid - 10, right - left - 16, 20);
    p.setPen(QColor(0, 0, 0, 140));
    p.drawText(text.translated(0, 1), Qt::AlignLeft | Qt::AlignVCenter, row.label);
    p.setPen(QColor(theme::kText));
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, row.label);
}

}  // namespace

QImage BackgroundPainter::Paint(const SkinRow& row) const {
    const Layout layout = LayoutFor(row);
    KeyedCanvas canvas(row.width, row.height);
    QPainter p(&canvas.Image());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QPainterPath outline = Outline(row, layout);
    PaintBody(p, outline, row, layout);
    PaintPanel(p, row, layout);
    if (row.look == "splash") {
        PaintSplash(p, m_fonts, row);
    } else {
        PaintTitle(p, m_fonts, row, layout);
    }
    for (const SkinPlace& place : row.places) m_places.Paint(p, place);
    p.end();
    return canvas.Flatten();
}

}  // namespace skingen
