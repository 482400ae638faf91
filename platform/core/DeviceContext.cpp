#include "DeviceContext.h"

#include <QFont>
#include <QImage>
#include <QPainter>

namespace platform {

namespace {
QColor ToColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
QString ToText(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

DeviceContext::DeviceContext(QPainter& painter) : m_painter(&painter) {}

DeviceContext::DeviceContext(Bitmap& target)
    : m_ownPainter(std::make_unique<QPainter>(const_cast<QImage*>(&target.Image()))), m_painter(m_ownPainter.get()) {}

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

}  // namespace platform
