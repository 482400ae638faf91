#pragma once
// The widget of a scroll bar control. Like the window system's bar it tells
// its parent window of every action with WM_HSCROLL or WM_VSCROLL (code in
// the low word, thumb position in the high word, the bar's handle in lParam)
// and does not keep a new position by itself: the owner sets it. Only the
// thumb follows the mouse while it is dragged.
#include <QScrollBar>

#include "WinTypes.h"

namespace platform {

class ScrollBarWidget : public QScrollBar {
    Q_OBJECT
public:
    ScrollBarWidget(QWidget* parent, DWORD style);
    // Sends the notification to the parent window.
    void Notify(int code, int thumbPosition);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnAction(int action);
};

}  // namespace platform
