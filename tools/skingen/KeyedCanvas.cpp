#include "KeyedCanvas.h"

#include "Theme.h"

namespace skingen {

namespace {
// The window shape treats red and blue of 255 with green up to 16 as the key.
bool InKeyRange(QRgb c) { return qRed(c) == 255 && qBlue(c) == 255 && qGreen(c) <= 16; }
}  // namespace

KeyedCanvas::KeyedCanvas(int width, int height) : m_image(width, height, QImage::Format_ARGB32_Premultiplied) {
    m_image.fill(Qt::transparent);
}

QImage KeyedCanvas::Flatten() const {
    const QImage straight = m_image.convertToFormat(QImage::Format_ARGB32);
    QImage out(m_image.size(), QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = src[x];
            if (qAlpha(c) < 128) {
                dst[x] = theme::kKey;
            } else {
                const QRgb opaque = qRgb(qRed(c), qGreen(c), qBlue(c));
                dst[x] = InKeyRange(opaque) ? qRgb(255, 17, 255) : opaque;
            }
        }
    }
    return out;
}

void KeyedCanvas::FillKeyFrom(QImage& flattened, const QImage& backdrop, QPoint at) {
    for (int y = 0; y < flattened.height(); ++y) {
        for (int x = 0; x < flattened.width(); ++x) {
            const QPoint from = at + QPoint(x, y);
            if (flattened.pixel(x, y) == theme::kKey && backdrop.valid(from))
                flattened.setPixel(x, y, backdrop.pixel(from));
        }
    }
}

}  // namespace skingen
