#include "DeviceContext.h"

#include <algorithm>
#include <cstdlib>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>

namespace platform {

namespace {
QColor ToColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
QString ToText(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

DeviceContext::DeviceContext(QPainter& painter) : m_painter(&painter) {}

DeviceContext::DeviceContext(Bitmap& target)
    : m_ownPainter(std::make_unique<QPainter>(const_cast<QImage*>(&target.Image()))), m_painter(m_ownPainter.get()) {}

DeviceContext::DeviceContext()
    : m_ownTarget(std::make_unique<Bitmap>(1, 1)),
      m_ownPainter(std::make_unique<QPainter>(const_cast<QImage*>(&m_ownTarget->Image()))),
      m_painter(m_ownPainter.get()) {}

DeviceContext::~DeviceContext() = default;

void DeviceContext::DrawBitmap(const Bitmap& bitmap, int x, int y) {
    if (!bitmap.IsEmpty()) m_painter->drawImage(x, y, bitmap.Image());
}

void DeviceContext::BitBlt(int x, int y, int width, int height, const Bitmap& bitmap, int srcX, int srcY) {
    if (!bitmap.IsEmpty()) m_painter->drawImage(x, y, bitmap.Image(), srcX, srcY, width, height);
}

void DeviceContext::FillSolidRect(const RECT& rect, COLORREF color) {
    m_painter->fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToColor(color));
}

void DeviceContext::FrameRect(const RECT& rect, COLORREF color, int thickness) {
    const QColor c = ToColor(color);
    const int w = rect.Width(), h = rect.Height();
    m_painter->fillRect(rect.left, rect.top, w, thickness, c);
    m_painter->fillRect(rect.left, rect.bottom - thickness, w, thickness, c);
    m_painter->fillRect(rect.left, rect.top, thickness, h, c);
    m_painter->fillRect(rect.right - thickness, rect.top, thickness, h, c);
}

void DeviceContext::SetTextColor(COLORREF color) { m_textColor = color; }

void DeviceContext::SetFont(std::string_view face, int pixelHeight, int weight) {
    QFont font(ToText(face));
    font.setPixelSize(std::max(1, pixelHeight));
    font.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
    m_painter->setFont(font);
}

void DeviceContext::TextOut(int x, int y, std::string_view text) {
    m_painter->setPen(ToColor(m_textColor));
    const QFontMetrics metrics = m_painter->fontMetrics();
    m_painter->drawText(x, y + metrics.ascent(), ToText(text));
}

void DeviceContext::DrawText(std::string_view text, const RECT& rect, UINT format) {
    m_painter->setPen(ToColor(m_textColor));
    int flags = (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop;
    if (!(format & DT_SINGLELINE)) flags |= Qt::TextWordWrap;
    m_painter->drawText(QRect(rect.left, rect.top, rect.Width(), rect.Height()), flags, ToText(text));
}

void DeviceContext::SelectFont(std::string_view face, int pixelHeight, int weight) {
    QFont font;
    // Families are tried in order, so an installed face wins over the fallback.
    font.setFamilies({ToText(face), QStringLiteral("NanumGothic")});
    font.setPixelSize(std::max(1, pixelHeight));
    font.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
    m_painter->setFont(font);
}

SIZE DeviceContext::GetTextExtent(std::string_view text) const {
    const QFontMetrics metrics = m_painter->fontMetrics();
    return SIZE{metrics.horizontalAdvance(ToText(text)), metrics.height()};
}

TEXTMETRIC DeviceContext::GetTextMetrics() const {
    const QFontMetrics metrics = m_painter->fontMetrics();
    return TEXTMETRIC{metrics.height(), metrics.ascent(), metrics.descent()};
}

void DeviceContext::DrawLine(int x1, int y1, int x2, int y2, COLORREF color) {
    const int dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) return;
    const QColor c = ToColor(color);
    if (dy == 0) {
        m_painter->fillRect(dx > 0 ? x1 : x2 + 1, y1, std::abs(dx), 1, c);
        return;
    }
    if (dx == 0) {
        m_painter->fillRect(x1, dy > 0 ? y1 : y2 + 1, 1, std::abs(dy), c);
        return;
    }
    // A slanted line: one step short of the end along its longer axis.
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int steps = alongX ? std::abs(dx) : std::abs(dy);
    const double endX = x1 + dx * (steps - 1) / static_cast<double>(steps);
    const double endY = y1 + dy * (steps - 1) / static_cast<double>(steps);
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setPen(QPen(c, 0));
    m_painter->drawLine(QPointF(x1, y1), QPointF(endX, endY));
    m_painter->restore();
}

void DeviceContext::TransparentBlt(int x, int y, int width, int height, const Bitmap& bitmap, int srcX, int srcY,
                                   COLORREF key) {
    const QRect source = QRect(srcX, srcY, width, height).intersected(QRect(0, 0, bitmap.Width(), bitmap.Height()));
    if (source.isEmpty()) return;
    QImage cell = bitmap.Image().copy(source).convertToFormat(QImage::Format_ARGB32);
    const QRgb keyRgb = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
    for (int row = 0; row < cell.height(); ++row) {
        auto* pixels = reinterpret_cast<QRgb*>(cell.scanLine(row));
        for (int col = 0; col < cell.width(); ++col) {
            if ((pixels[col] & 0x00FFFFFFu) == (keyRgb & 0x00FFFFFFu)) pixels[col] = 0;
        }
    }
    m_painter->drawImage(x + (source.left() - srcX), y + (source.top() - srcY), cell);
}

void DeviceContext::TextOutPrefixed(int x, int y, std::string_view text) {
    m_painter->setPen(ToColor(m_textColor));
    const QFontMetrics metrics = m_painter->fontMetrics();
    const QString value = ToText(text);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextDontClip;
    const QRect bounds = metrics.boundingRect(QRect(x, y, 0, 0), flags, value);
    m_painter->drawText(QRect(x, y, bounds.width() + 1, metrics.height()), flags, value);
}

}  // namespace platform
