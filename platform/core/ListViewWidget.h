#pragma once
// The widget behind "SysListView32": a QTreeWidget without a tree, whose
// rows paint in the colours the parent answers to NM_CUSTOMDRAW, whose
// empty area is erased by the bound window (WM_ERASEBKGND), and that tells
// the parent of clicks and double clicks. Used through ListCtrl.
#include <QTreeWidget>

#include "WinTypes.h"

namespace platform {

class ListViewWidget : public QTreeWidget {
public:
    ListViewWidget(QWidget* parent, DWORD style);

    // Sends WM_NOTIFY with the header filled in; the parent's answer.
    LRESULT Notify(void* header, UINT code);
    // The item-draw answer of the current paint (set at its pre-paint stage).
    bool ItemDrawWanted() const { return m_itemDraw; }
    DWORD m_extendedStyle = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void NotifyActivate(UINT code, QPoint at);

    bool m_itemDraw = false;
    bool m_afterDoubleClick = false;  // the release closing a double click sends nothing
};

QWidget* MakeListView(QWidget* parent, DWORD style, const QString& text);

}  // namespace platform
