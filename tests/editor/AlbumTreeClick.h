#pragma once
// A click on an album folder tree's item, as a user makes it: the folders
// above it opened, the item scrolled into view, and a real click on its text.
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <string>

#include "RealInput.h"
#include "editor/album/CAlbumFolderTree.h"

namespace kivo::test {

// Clicks the item with that item path ("/Pictures/Trip/a.jpg").
inline void ClickAlbumTreeItem(const CAlbumFolderTree& album, const std::string& itemPath) {
    auto* tree = album.Tree() ? qobject_cast<QTreeWidget*>(album.Tree()->Widget()) : nullptr;
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* found = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && !found; ++it) {
        if (album.BuildItemPath(reinterpret_cast<platform::HTREEITEM>(*it)) == itemPath) found = *it;
    }
    ASSERT_NE(found, nullptr) << itemPath;
    for (QTreeWidgetItem* up = found->parent(); up; up = up->parent()) up->setExpanded(true);
    tree->scrollToItem(found);
    const QRect row = tree->visualItemRect(found);
    ASSERT_FALSE(row.isEmpty()) << itemPath << " is not shown";
    Click(tree->viewport(), QPoint(row.left() + 30, row.center().y()));
}

}  // namespace kivo::test
