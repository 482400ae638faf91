/*
 * Fills in and sends WM_NOTIFY for a control, and converts colours between COLORREF, with red in
 * the low byte, and QColor.
 */
#include "ControlNotify.h"

#include <QVariant>
#include <QWidget>

#include "Messages.h"
#include "Window.h"
#include "WindowTable.h"

namespace platform {

LRESULT NotifyParent(QWidget* control, NMHDR* header, UINT code) {
    WindowTable& table = WindowTable::Get();
    header->hwndFrom = table.HandleOf(control);
    // A control without the property gets id 0, since an invalid QVariant converts to 0.
    header->idFrom = static_cast<UINT_PTR>(control->property("kivo_id").toInt());
    header->code = code;
    QWidget* parent = control->parentWidget();
    if (!parent) return 0;
    return SendMessage(table.HandleOf(parent), WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

QColor ToQColor(COLORREF c) {
    // For example, 0x00302010 gives red 0x10, green 0x20 and blue 0x30.
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

COLORREF ToColorRef(const QColor& c) {
    return static_cast<COLORREF>(c.red()) | (static_cast<COLORREF>(c.green()) << 8) |
           (static_cast<COLORREF>(c.blue()) << 16);
}

}  // namespace platform
