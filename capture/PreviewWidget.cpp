/*
 * Keeps the frame last given to SetFrame and paints it over the whole parent window, whose size it
 * follows through an event filter. Qt merges pending updates, so when several frames arrive before
 * a paint, just the last is drawn.
 */
#include "capture/PreviewWidget.h"

#include <algorithm>
#include <chrono>

#include <QEvent>
#include <QImage>
#include <QPainter>

namespace capture {

PreviewWidget::PreviewWidget(QWidget* videoWindow) : QWidget(videoWindow) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt then clears nothing beforehand, so paintEvent must cover the whole widget, hence the
    // black fill when there is no frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(videoWindow->rect());
    videoWindow->installEventFilter(this);
}

void PreviewWidget::SetFrame(FramePtr frame) {
    m_frame = std::move(frame);
    update();
}

bool PreviewWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void PreviewWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_frame || m_frame->width < 1 || m_frame->height < 1) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // The frame's rows are bottom-up: draw it upside down into a mirrored painter.
    const QImage image(m_frame->bgr.data(), m_frame->width, m_frame->height, m_frame->width * 3,
                       QImage::Format_BGR888);
    // With the origin at the bottom edge and y flipped, row 0 of the image lands at the bottom.
    painter.translate(0, height());
    painter.scale(1, -1);
    // The image borrows the frame's bytes without a copy; m_frame keeps them alive during the
    // draw.
    painter.drawImage(rect(), image);
    const long long latency = std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count() -
                              m_frame->timeUs;
    ++m_shown;
    m_latencyUs += latency;
    m_maxLatencyUs = std::max(m_maxLatencyUs, latency);
}

}  // namespace capture
