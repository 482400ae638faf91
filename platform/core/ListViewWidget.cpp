#include "ListViewWidget.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <vector>

#include "ControlNotify.h"
#include "DeviceContext.h"
#include "ListView.h"
#include "Messages.h"
#include "Window.h"
#include "WindowTable.h"

namespace platform {
namespace {

// Draws each cell in the colours the parent chose for its row. The parent is
// asked once per row, at its first column, as the window system asks once
// per item; the other columns reuse the answer.
class RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(ListViewWidget* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int row = index.row();
        if (m_colours.size() <= static_cast<std::size_t>(row)) m_colours.resize(static_cast<std::size_t>(row) + 1);
        Colours& colours = m_colours[static_cast<std::size_t>(row)];
        if (index.column() == 0) {
            const bool selected = (option.state & QStyle::State_Selected) != 0;
            const bool focus = m_list->hasFocus() && m_list->currentIndex().row() == row;
            const QPalette& palette = m_list->palette();
            NMLVCUSTOMDRAW draw;
            draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
            draw.nmcd.rc = RECT{0, option.rect.top(), m_list->viewport()->width(), option.rect.bottom() + 1};
            draw.nmcd.dwItemSpec = static_cast<UINT_PTR>(row);
            draw.nmcd.uItemState = (selected ? CDIS_SELECTED : 0u) | (focus ? CDIS_FOCUS : 0u);
            draw.clrText = ToColorRef(selected ? palette.highlightedText().color() : palette.text().color());
            draw.clrTextBk = ToColorRef(selected ? palette.highlight().color() : palette.base().color());
            if (m_list->ItemDrawWanted()) m_list->Notify(&draw, NM_CUSTOMDRAW);
            colours = Colours{ToQColor(draw.clrText), ToQColor(draw.clrTextBk)};
        }
        painter->fillRect(option.rect, colours.back);
        painter->setPen(colours.text);
        const Qt::Alignment align =
            Qt::AlignVCenter | Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask);
        const QString text = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                           option.rect.width() - 6);
        painter->drawText(option.rect.adjusted(3, 0, -3, 0), align, text);
    }

private:
    struct Colours {
        QColor text, back;
    };
    ListViewWidget* m_list;
    mutable std::vector<Colours> m_colours;
};

}  // namespace

ListViewWidget::ListViewWidget(QWidget* parent, DWORD style) : QTreeWidget(parent) {
    setColumnCount(0);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    // No focus frame over the rows: the parent's colours show which row has the focus.
    setAllColumnsShowFocus(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                             : QAbstractItemView::ExtendedSelection);
    setItemDelegate(new RowDelegate(this));
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    // No hover highlight: the window system's list shows none, and the rows
    // are in the colours their parent chose.
    viewport()->setAttribute(Qt::WA_Hover, false);
    // The bound window erases the empty area (paintEvent), not Qt.
    viewport()->setAutoFillBackground(false);
}

LRESULT ListViewWidget::Notify(void* header, UINT code) {
    return NotifyParent(this, static_cast<NMHDR*>(header), code);
}

void ListViewWidget::paintEvent(QPaintEvent* event) {
    {
        // The empty area first: the bound window may erase it in a colour of
        // its own (non-zero answer); otherwise the list's base colour.
        QPainter painter(viewport());
        DeviceContext dc(painter);
        if (SendMessage(WindowTable::Get().HandleOf(this), WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0) == 0)
            painter.fillRect(viewport()->rect(), palette().base());
    }
    NMLVCUSTOMDRAW draw;
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    const QRect area = viewport()->rect();
    draw.nmcd.rc = RECT{0, 0, area.width(), area.height()};
    m_itemDraw = (Notify(&draw, NM_CUSTOMDRAW) & CDRF_NOTIFYITEMDRAW) != 0;
    QTreeWidget::paintEvent(event);
}

void ListViewWidget::NotifyActivate(UINT code, QPoint at) {
    NMITEMACTIVATE activate;
    const QModelIndex index = indexAt(at);
    activate.iItem = index.isValid() ? index.row() : -1;
    activate.iSubItem = index.isValid() ? index.column() : 0;
    const QPoint client = viewport()->mapTo(this, at);
    activate.ptAction = POINT{client.x(), client.y()};
    Notify(&activate, code);
}

void ListViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    QTreeWidget::mouseReleaseEvent(event);
    if (!left) return;
    if (m_afterDoubleClick) {
        m_afterDoubleClick = false;
        return;
    }
    NotifyActivate(NM_CLICK, at);
}

void ListViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    QTreeWidget::mouseDoubleClickEvent(event);
    if (!left) return;
    m_afterDoubleClick = true;
    NotifyActivate(NM_DBLCLK, at);
}

QWidget* MakeListView(QWidget* parent, DWORD style, const QString&) { return new ListViewWidget(parent, style); }

}  // namespace platform
