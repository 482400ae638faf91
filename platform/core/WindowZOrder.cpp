#include "platform/core/WindowZOrder.h"

#include "platform/core/Window.h"

namespace platform {

void SetWindowTopmost(Window& window, bool topmost) {
    QWidget* widget = window.Widget();
    if (!widget || !widget->isWindow()) return;
    if (widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost) return;
    // Qt hides a window whose flags change; it comes back where it was.
    const bool shown = widget->isVisible();
    widget->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (shown) widget->show();
}

}  // namespace platform
