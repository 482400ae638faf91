#pragma once
// What the common control widgets (tree view, list view) share: telling
// the parent window with WM_NOTIFY, and colour words to and from Qt colours
// for the custom-draw answers. User-interface thread.
#include <QColor>

#include "Notify.h"

class QWidget;

namespace platform {

// Fills in the header (the control's handle and id, code) and sends
// WM_NOTIFY to the control's parent; the parent's answer, 0 without one.
LRESULT NotifyParent(QWidget* control, NMHDR* header, UINT code);

QColor ToQColor(COLORREF color);
COLORREF ToColorRef(const QColor& color);

}  // namespace platform
