#pragma once
// The widget behind "SysTreeView32": a QTreeWidget whose items hold the
// window system's image indexes, that paints each item in the colours its
// parent answers to NM_CUSTOMDRAW and tells the parent of selection
// changes with TVN_SELCHANGED. Used through TreeCtrl.
#include <QTreeWidget>

#include "WinTypes.h"

namespace platform {

class ImageList;

class TreeViewWidget : public QTreeWidget {
public:
    static constexpr int kImageRole = Qt::UserRole + 1;
    static constexpr int kSelectedImageRole = Qt::UserRole + 2;

    TreeViewWidget(QWidget* parent, DWORD style);

    void SetImageList(const ImageList* images) { m_images = images; viewport()->update(); }
    const ImageList* Images() const { return m_images; }
    // Sends WM_NOTIFY with the header filled in; the parent's answer.
    LRESULT Notify(void* header, UINT code);
    // The item-draw answer of the current paint (set at its pre-paint stage).
    bool ItemDrawWanted() const { return m_itemDraw; }
    bool m_quiet = false;  // no TVN_SELCHANGED (DeleteAllItems)

protected:
    void paintEvent(QPaintEvent* event) override;
    // Qt makes the first item current when the tree gets the focus without
    // a current item; the window system's tree selects nothing by focus
    // alone, so that is undone without a notification.
    void focusInEvent(QFocusEvent* event) override;

private:
    const ImageList* m_images = nullptr;
    bool m_itemDraw = false;
};

QWidget* MakeTreeView(QWidget* parent, DWORD style, const QString& text);

}  // namespace platform
