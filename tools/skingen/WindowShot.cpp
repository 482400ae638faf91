#include "WindowShot.h"

#include <QLinearGradient>
#include <QPainter>

#include "Theme.h"

namespace skingen {

namespace {

QImage Keyed(const QImage& bitmap) {
    QImage out = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] | 0xFF000000u) == theme::kKey) line[x] = 0;
        }
    }
    return out;
}

// A blurred dark copy of the window's outline, cheaply: the alpha mask drawn
// a few times with growing offsets and falling strength.
void Shadow(QPainter& p, const QImage& window, QPoint at) {
    QImage mask = window;
    QPainter m(&mask);
    m.setCompositionMode(QPainter::CompositionMode_SourceIn);
    m.fillRect(mask.rect(), QColor(0, 0, 0));
    m.end();
    for (int i = 6; i >= 1; --i) {
        p.setOpacity(0.06);
        for (const QPoint d : {QPoint(i, i + 3), QPoint(-i, i + 3), QPoint(i, 3 - i), QPoint(-i, 3 - i)})
            p.drawImage(at + d, mask);
    }
    p.setOpacity(1.0);
}

}  // namespace

QImage WindowShot::Render(int margin) const {
    const QSize size = m_background.size() + QSize(2 * margin, 2 * margin);
    QImage shot(size, QImage::Format_RGB32);
    QPainter p(&shot);
    QLinearGradient desk(0, 0, size.width(), size.height());
    desk.setColorAt(0, QColor(0xFF3A4A5C));
    desk.setColorAt(1, QColor(0xFF1C2430));
    p.fillRect(shot.rect(), desk);

    QImage window = Keyed(m_background);
    QPainter w(&window);
    for (const Part& part : m_parts) w.drawImage(part.at, Keyed(part.bitmap));
    w.end();
    // The window's own cut outline also clips the controls laid on it.
    const QImage outline = Keyed(m_background);
    for (int y = 0; y < window.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(window.scanLine(y));
        const auto* shape = reinterpret_cast<const QRgb*>(outline.constScanLine(y));
        for (int x = 0; x < window.width(); ++x) {
            if (qAlpha(shape[x]) == 0) line[x] = 0;
        }
    }
    const QPoint at(margin, margin);
    Shadow(p, window, at);
    p.drawImage(at, window);
    p.end();
    return shot;
}

}  // namespace skingen
