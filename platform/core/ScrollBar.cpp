#include "ScrollBar.h"

#include <QScrollBar>

namespace platform {

namespace {
QScrollBar* Bar(const Window& window) { return qobject_cast<QScrollBar*>(window.Widget()); }
}  // namespace

void ScrollBar::SetScrollRange(int minPos, int maxPos, bool) {
    if (QScrollBar* bar = Bar(*this)) {
        bar->setRange(minPos, std::max(minPos, maxPos));
        bar->setPageStep(std::max(1, (maxPos - minPos) / 10));  // thumb size only
    }
}

void ScrollBar::GetScrollRange(int* minPos, int* maxPos) const {
    const QScrollBar* bar = Bar(*this);
    if (minPos) *minPos = bar ? bar->minimum() : 0;
    if (maxPos) *maxPos = bar ? bar->maximum() : 0;
}

int ScrollBar::SetScrollPos(int pos, bool) {
    QScrollBar* bar = Bar(*this);
    if (!bar) return 0;
    const int previous = bar->value();
    const QSignalBlocker block(bar);
    bar->setValue(pos);
    bar->setSliderPosition(bar->value());
    return previous;
}

int ScrollBar::GetScrollPos() const {
    const QScrollBar* bar = Bar(*this);
    return bar ? bar->value() : 0;
}

int ScrollBar::GetTrackPos() const {
    const QScrollBar* bar = Bar(*this);
    return bar ? bar->sliderPosition() : 0;
}

bool ScrollBar::IsVertical() const {
    const QScrollBar* bar = Bar(*this);
    return bar && bar->orientation() == Qt::Vertical;
}

}  // namespace platform
