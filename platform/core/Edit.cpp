#include "Edit.h"

#include <QAbstractScrollArea>
#include <QPalette>

namespace platform {

void Edit::SetColors(COLORREF text, COLORREF background) {
    QWidget* widget = Widget();
    if (!widget) return;
    QPalette palette = widget->palette();
    const QColor base(GetRValue(background), GetGValue(background), GetBValue(background));
    palette.setColor(QPalette::Text, QColor(GetRValue(text), GetGValue(text), GetBValue(text)));
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Window, base);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    // A multi-line edit paints through its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) area->viewport()->setPalette(palette);
}

}  // namespace platform
