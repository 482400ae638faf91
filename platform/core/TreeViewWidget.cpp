/*
 * Paints tree rows in colours that the parent window may change, and reports selection changes to
 * that parent. A paint starts in paintEvent, which asks the parent through NM_CUSTOMDRAW whether
 * it wants to hear about single items and keeps the answer for the delegate. The base class then
 * calls the delegate, which fills a record with default colours, sends it if wanted, and draws
 * with what the record holds afterwards. Selection changes leave through a currentItemChanged
 * handler, which a shared flag can silence.
 */
#include "TreeViewWidget.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include "ControlNotify.h"
#include "ImageList.h"
#include "Messages.h"
#include "TreeView.h"
#include "Window.h"
#include "WindowTable.h"

namespace platform {
namespace {

// Draws an item's image and text in the colours the parent chose.
class ItemDelegate : public QStyledItemDelegate {
public:
    explicit ItemDelegate(TreeViewWidget* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QTreeWidgetItem* item = m_tree->itemFromIndex(index);
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const bool focus = m_tree->hasFocus() && item == m_tree->currentItem();
        NMTVCUSTOMDRAW draw;
        draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        // QRect::right() is the last pixel inside, while RECT excludes its edge: a row at left 0
        // and 100 wide has right() 99 and is sent as 100.
        draw.nmcd.rc = RECT{option.rect.left(), option.rect.top(), option.rect.right() + 1, option.rect.bottom() + 1};
        draw.nmcd.dwItemSpec = reinterpret_cast<UINT_PTR>(item);
        draw.nmcd.uItemState = (selected ? CDIS_SELECTED : 0u) | (focus ? CDIS_FOCUS : 0u);
        const QPalette& palette = m_tree->palette();
        // The palette colours go in before the notification, so a parent that leaves the fields
        // alone gets the normal look.
        draw.clrText = ToColorRef(selected ? palette.highlightedText().color() : palette.text().color());
        draw.clrTextBk = ToColorRef(selected ? palette.highlight().color() : palette.base().color());
        int level = 0;
        for (QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent()) ++level;
        draw.iLevel = level;
        if (m_tree->ItemDrawWanted()) m_tree->Notify(&draw, NM_CUSTOMDRAW);

        const int imageIndex = index.data(selected ? TreeViewWidget::kSelectedImageRole : TreeViewWidget::kImageRole).toInt();
        int x = option.rect.left();
        if (const ImageList* images = m_tree->Images()) {
            if (const QImage* image = images->Drawn(imageIndex)) {
                const int y = option.rect.top() + (option.rect.height() - image->height()) / 2;
                painter->drawImage(x, y, *image);
            }
            // The text moves over even when the item has no drawable image, so captions stay
            // aligned.
            x += images->Width() + 2;
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        // Two pixels of margin on each side of the text; the fill below covers this box, not the
        // whole row.
        const QRect textRect(x, option.rect.top(), option.fontMetrics.horizontalAdvance(text) + 4, option.rect.height());
        painter->fillRect(textRect, ToQColor(draw.clrTextBk));
        painter->setPen(ToQColor(draw.clrText));
        painter->drawText(textRect.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    }

    // Must agree with the layout in paint. With 16 by 16 images, a 40 pixel text and a font 13
    // high, the result is 18 + 40 + 6 = 64 by 16 + 2 = 18.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int imageWidth = m_tree->Images() ? m_tree->Images()->Width() + 2 : 0;
        const int imageHeight = m_tree->Images() ? m_tree->Images()->Height() : 0;
        const QString text = index.data(Qt::DisplayRole).toString();
        return QSize(imageWidth + option.fontMetrics.horizontalAdvance(text) + 6,
                     std::max(imageHeight, option.fontMetrics.height()) + 2);
    }

private:
    TreeViewWidget* m_tree;
};

}  // namespace

TreeViewWidget::TreeViewWidget(QWidget* parent, DWORD style) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated((style & TVS_LINESATROOT) != 0);
    setItemsExpandable((style & TVS_HASBUTTONS) != 0 || true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new ItemDelegate(this));
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        if (m_quiet) return;
        NMTREEVIEW change;
        change.itemOld = reinterpret_cast<HTREEITEM>(before);
        change.itemNew = reinterpret_cast<HTREEITEM>(now);
        Notify(&change, TVN_SELCHANGED);
    });
}

// The record must begin with an NMHDR, since the untyped pointer is cast straight to one.
LRESULT TreeViewWidget::Notify(void* header, UINT code) {
    return NotifyParent(this, static_cast<NMHDR*>(header), code);
}

void TreeViewWidget::paintEvent(QPaintEvent* event) {
    NMTVCUSTOMDRAW draw;
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    const QRect area = viewport()->rect();
    draw.nmcd.rc = RECT{0, 0, area.width(), area.height()};
    // Has to be stored before the base class paints, because the delegate reads it during that
    // call.
    m_itemDraw = (Notify(&draw, NM_CUSTOMDRAW) & CDRF_NOTIFYITEMDRAW) != 0;
    QTreeWidget::paintEvent(event);
}

void TreeViewWidget::focusInEvent(QFocusEvent* event) {
    const bool hadCurrent = currentItem() != nullptr;
    // Covers both the base class making an item current and the reset below, so the parent hears
    // of neither.
    m_quiet = true;
    QTreeWidget::focusInEvent(event);
    if (!hadCurrent && currentItem() != nullptr)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    m_quiet = false;
}

QWidget* MakeTreeView(QWidget* parent, DWORD style, const QString&) { return new TreeViewWidget(parent, style); }

}  // namespace platform
