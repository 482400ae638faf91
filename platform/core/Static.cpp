#include "Static.h"

#include <QPalette>

namespace platform {

void Static::SetTextColor(COLORREF color) {
    if (!Widget()) return;
    QPalette palette = Widget()->palette();
    palette.setColor(QPalette::WindowText, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    Widget()->setPalette(palette);
}

}  // namespace platform
