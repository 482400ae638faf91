#include "ScrollBarWidget.h"

#include <QMouseEvent>

#include "Controls.h"
#include "Window.h"
#include "WindowTable.h"

namespace platform {

ScrollBarWidget::ScrollBarWidget(QWidget* parent, DWORD style)
    : QScrollBar((style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent) {
    setFocusPolicy(Qt::NoFocus);
    setRange(0, 100);
    connect(this, &QAbstractSlider::actionTriggered, this, &ScrollBarWidget::OnAction);
    connect(this, &QAbstractSlider::sliderReleased, this,
            [this] { Notify(SB_THUMBPOSITION, sliderPosition()); });
}

void ScrollBarWidget::Notify(int code, int thumbPosition) {
    QWidget* parent = parentWidget();
    if (!parent) return;
    WindowTable& table = WindowTable::Get();
    const UINT message = orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(table.HandleOf(parent), message, MAKEWPARAM(code, thumbPosition),
                static_cast<LPARAM>(table.HandleOf(this)));
}

void ScrollBarWidget::OnAction(int action) {
    int code = -1;
    switch (action) {
    case SliderSingleStepSub: code = SB_LINELEFT; break;
    case SliderSingleStepAdd: code = SB_LINERIGHT; break;
    case SliderPageStepSub: code = SB_PAGELEFT; break;
    case SliderPageStepAdd: code = SB_PAGERIGHT; break;
    case SliderToMinimum: code = SB_LEFT; break;
    case SliderToMaximum: code = SB_RIGHT; break;
    case SliderMove: code = SB_THUMBTRACK; break;
    default: return;
    }
    const int thumb = sliderPosition();
    // Qt has already moved the slider for this action; only a position the
    // owner sets while handling the notification is kept.
    if (action != SliderMove) setSliderPosition(value());
    Notify(code, thumb);
    if (action != SliderMove) setSliderPosition(value());
}

void ScrollBarWidget::mouseReleaseEvent(QMouseEvent* event) {
    QScrollBar::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) Notify(SB_ENDSCROLL, 0);
}

}  // namespace platform
