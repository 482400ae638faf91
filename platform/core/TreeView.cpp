#include "TreeView.h"

#include <QPalette>

#include "TreeViewWidget.h"

namespace platform {
namespace {

TreeViewWidget* Tree(const Window& window) { return dynamic_cast<TreeViewWidget*>(window.Widget()); }
QTreeWidgetItem* Item(HTREEITEM item) { return reinterpret_cast<QTreeWidgetItem*>(item); }
HTREEITEM Handle(QTreeWidgetItem* item) { return reinterpret_cast<HTREEITEM>(item); }

}  // namespace

void TreeCtrl::SetImageList(const ImageList* images) {
    if (TreeViewWidget* tree = Tree(*this)) tree->SetImageList(images);
}

HTREEITEM TreeCtrl::InsertItem(std::string_view text, int image, int selectedImage, HTREEITEM parent) {
    TreeViewWidget* tree = Tree(*this);
    if (!tree) return nullptr;
    auto* item = new QTreeWidgetItem;  // owned by the tree from the next line on
    if (parent)
        Item(parent)->addChild(item);
    else
        tree->addTopLevelItem(item);
    item->setText(0, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    item->setData(0, TreeViewWidget::kImageRole, image);
    item->setData(0, TreeViewWidget::kSelectedImageRole, selectedImage);
    return Handle(item);
}

bool TreeCtrl::DeleteAllItems() {
    TreeViewWidget* tree = Tree(*this);
    if (!tree) return false;
    tree->m_quiet = true;
    tree->clear();
    tree->m_quiet = false;
    return true;
}

HTREEITEM TreeCtrl::GetRootItem() const {
    TreeViewWidget* tree = Tree(*this);
    return tree && tree->topLevelItemCount() > 0 ? Handle(tree->topLevelItem(0)) : nullptr;
}

HTREEITEM TreeCtrl::GetParentItem(HTREEITEM item) const { return item ? Handle(Item(item)->parent()) : nullptr; }

HTREEITEM TreeCtrl::GetChildItem(HTREEITEM item) const {
    if (!item) return GetRootItem();
    return Item(item)->childCount() > 0 ? Handle(Item(item)->child(0)) : nullptr;
}

HTREEITEM TreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
    TreeViewWidget* tree = Tree(*this);
    if (!tree || !item) return nullptr;
    QTreeWidgetItem* parent = Item(item)->parent();
    if (parent) {
        const int i = parent->indexOfChild(Item(item));
        return i + 1 < parent->childCount() ? Handle(parent->child(i + 1)) : nullptr;
    }
    const int i = tree->indexOfTopLevelItem(Item(item));
    return i + 1 < tree->topLevelItemCount() ? Handle(tree->topLevelItem(i + 1)) : nullptr;
}

HTREEITEM TreeCtrl::GetSelectedItem() const {
    TreeViewWidget* tree = Tree(*this);
    return tree ? Handle(tree->currentItem()) : nullptr;
}

std::string TreeCtrl::GetItemText(HTREEITEM item) const { return item ? Item(item)->text(0).toStdString() : std::string(); }

int TreeCtrl::GetCount() const {
    TreeViewWidget* tree = Tree(*this);
    if (!tree) return 0;
    int count = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) ++count;
    return count;
}

bool TreeCtrl::SelectItem(HTREEITEM item) {
    TreeViewWidget* tree = Tree(*this);
    if (!tree) return false;
    tree->setCurrentItem(Item(item));
    return true;
}

bool TreeCtrl::Expand(HTREEITEM item) {
    if (!item) return false;
    Item(item)->setExpanded(true);
    return true;
}

bool TreeCtrl::GetItemRect(HTREEITEM item, RECT* rect) const {
    TreeViewWidget* tree = Tree(*this);
    if (!tree || !item || !rect) return false;
    const QRect r = tree->visualItemRect(Item(item));
    if (!r.isValid()) return false;
    const QPoint at = tree->viewport()->mapTo(tree, r.topLeft());
    *rect = RECT{at.x(), at.y(), at.x() + r.width(), at.y() + r.height()};
    return true;
}

void TreeCtrl::SetBkColor(COLORREF color) {
    TreeViewWidget* tree = Tree(*this);
    if (!tree) return;
    QPalette palette = tree->palette();
    palette.setColor(QPalette::Base, QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                                            static_cast<int>((color >> 16) & 0xFF)));
    tree->setPalette(palette);
    tree->setAutoFillBackground(true);
}

}  // namespace platform
