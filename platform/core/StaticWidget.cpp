#include "StaticWidget.h"

#include <QPainter>

#include "Controls.h"

namespace platform {

StaticWidget::StaticWidget(QWidget* parent, DWORD style, const QString& text)
    : QWidget(parent), m_style(style), m_text(text) {
    if (!(style & SS_NOTIFY)) setAttribute(Qt::WA_TransparentForMouseEvents);
}

HBITMAP StaticWidget::SetBitmap(HBITMAP bitmap) {
    const HBITMAP previous = m_handle;
    m_handle = bitmap;
    m_pixmap = bitmap && !bitmap->IsEmpty() ? QPixmap::fromImage(bitmap->Image()) : QPixmap();
    if (!m_pixmap.isNull() && (m_style & SS_TYPEMASK) == SS_BITMAP) resize(m_pixmap.size());
    update();
    return previous;
}

void StaticWidget::SetText(const QString& text) {
    m_text = text;
    update();
}

void StaticWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if ((m_style & SS_TYPEMASK) == SS_BITMAP) {
        if (!m_pixmap.isNull()) painter.drawPixmap(0, 0, m_pixmap);
        return;
    }
    const int align = (m_style & SS_TYPEMASK) == SS_CENTER  ? Qt::AlignHCenter
                      : (m_style & SS_TYPEMASK) == SS_RIGHT ? Qt::AlignRight
                                                            : Qt::AlignLeft;
    painter.drawText(rect(), align | Qt::AlignVCenter | Qt::TextWordWrap, m_text);
}

}  // namespace platform
