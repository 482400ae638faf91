#include "StaticTextColor.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

void SetStaticTextColor(platform::Window& control, platform::COLORREF color) {
    QWidget* widget = control.Widget();
    if (!widget) return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText,
                     QColor(platform::GetRValue(color), platform::GetGValue(color), platform::GetBValue(color)));
    widget->setPalette(palette);
}
