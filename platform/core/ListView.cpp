#include "ListView.h"

#include <QHeaderView>

#include <algorithm>

#include "ListViewWidget.h"

namespace platform {
namespace {

ListViewWidget* List(const Window& window) { return dynamic_cast<ListViewWidget*>(window.Widget()); }

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QTreeWidgetItem* Row(const ListViewWidget* list, int row) {
    return list && row >= 0 && row < list->topLevelItemCount() ? list->topLevelItem(row) : nullptr;
}

}  // namespace

int ListCtrl::InsertColumn(int column, std::string_view heading, int format, int width) {
    ListViewWidget* list = List(*this);
    if (!list) return -1;
    const int count = list->columnCount();
    column = std::clamp(column, 0, count);
    QTreeWidgetItem* header = list->headerItem();
    list->setColumnCount(count + 1);
    // Columns after the new one move right with their headings and texts.
    for (int c = count; c > column; --c) {
        header->setText(c, header->text(c - 1));
        header->setData(c, Qt::TextAlignmentRole, header->data(c - 1, Qt::TextAlignmentRole));
        list->setColumnWidth(c, list->columnWidth(c - 1));
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QTreeWidgetItem* item = list->topLevelItem(r);
            item->setText(c, item->text(c - 1));
            item->setData(c, Qt::TextAlignmentRole, item->data(c - 1, Qt::TextAlignmentRole));
        }
    }
    const int align = (format & LVCFMT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    header->setText(column, FromUtf8(heading));
    header->setData(column, Qt::TextAlignmentRole, align | Qt::AlignVCenter);
    list->setColumnWidth(column, width);
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        list->topLevelItem(r)->setText(column, QString());
        list->topLevelItem(r)->setData(column, Qt::TextAlignmentRole, align);
    }
    return column;
}

int ListCtrl::InsertItem(int row, std::string_view text) {
    ListViewWidget* list = List(*this);
    if (!list) return -1;
    row = std::clamp(row, 0, list->topLevelItemCount());
    auto* item = new QTreeWidgetItem;  // owned by the list from the next line on
    list->insertTopLevelItem(row, item);
    for (int c = 0; c < list->columnCount(); ++c)
        item->setData(c, Qt::TextAlignmentRole, list->headerItem()->data(c, Qt::TextAlignmentRole).toInt() &
                                                    Qt::AlignHorizontal_Mask);
    item->setText(0, FromUtf8(text));
    return row;
}

bool ListCtrl::SetItemText(int row, int column, std::string_view text) {
    ListViewWidget* list = List(*this);
    QTreeWidgetItem* item = Row(list, row);
    if (!item || column < 0 || column >= list->columnCount()) return false;
    item->setText(column, FromUtf8(text));
    return true;
}

std::string ListCtrl::GetItemText(int row, int column) const {
    const QTreeWidgetItem* item = Row(List(*this), row);
    return item ? item->text(column).toStdString() : std::string();
}

int ListCtrl::GetItemCount() const {
    const ListViewWidget* list = List(*this);
    return list ? list->topLevelItemCount() : 0;
}

bool ListCtrl::DeleteAllItems() {
    ListViewWidget* list = List(*this);
    if (!list) return false;
    list->clear();
    return true;
}

DWORD ListCtrl::SetExtendedStyle(DWORD style) {
    ListViewWidget* list = List(*this);
    if (!list) return 0;
    const DWORD before = list->m_extendedStyle;
    list->m_extendedStyle = style;
    // Without full-row selection only the first column shows the selection.
    list->setSelectionBehavior((style & LVS_EX_FULLROWSELECT) ? QAbstractItemView::SelectRows
                                                              : QAbstractItemView::SelectItems);
    return before;
}

DWORD ListCtrl::GetExtendedStyle() const {
    const ListViewWidget* list = List(*this);
    return list ? list->m_extendedStyle : 0;
}

int ListCtrl::GetNextItem(int start, int flags) const {
    const ListViewWidget* list = List(*this);
    if (!list) return -1;
    for (int r = std::max(start + 1, 0); r < list->topLevelItemCount(); ++r) {
        if (!(flags & LVNI_SELECTED) || list->topLevelItem(r)->isSelected()) return r;
    }
    return -1;
}

bool ListCtrl::SetItemState(int row, UINT state, UINT mask) {
    ListViewWidget* list = List(*this);
    if (!Row(list, row)) return false;
    const QModelIndex index = list->model()->index(row, 0);
    QItemSelectionModel* selection = list->selectionModel();
    if (mask & LVIS_FOCUSED) {
        if (state & LVIS_FOCUSED)
            selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        else if (list->currentIndex().row() == row)
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    if (mask & LVIS_SELECTED) {
        // A single-selection list keeps one selected row, as LVS_SINGLESEL does.
        const bool single = list->selectionMode() == QAbstractItemView::SingleSelection;
        const auto how = (state & LVIS_SELECTED) ? (single ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select)
                                                 : QItemSelectionModel::Deselect;
        selection->select(index, how | QItemSelectionModel::Rows);
    }
    list->viewport()->update();
    return true;
}

UINT ListCtrl::GetItemState(int row, UINT mask) const {
    const ListViewWidget* list = List(*this);
    const QTreeWidgetItem* item = Row(list, row);
    if (!item) return 0;
    UINT state = 0;
    if (item->isSelected()) state |= LVIS_SELECTED;
    if (list->currentItem() == item) state |= LVIS_FOCUSED;
    return state & mask;
}

bool ListCtrl::GetItemRect(int row, RECT* rect) const {
    const ListViewWidget* list = List(*this);
    const QTreeWidgetItem* item = Row(list, row);
    if (!item || !rect) return false;
    const QRect r = list->visualItemRect(item);
    if (!r.isValid()) return false;
    const QPoint at = list->viewport()->mapTo(list, r.topLeft());
    *rect = RECT{at.x(), at.y(), at.x() + r.width(), at.y() + r.height()};
    return true;
}

}  // namespace platform
