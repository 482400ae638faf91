// The coloured list control: a plain list view until an erase colour is
// set, then that colour below the last row and right of the last column.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <QTreeWidget>

#include "editor/share/CColorListCtrl.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"
#include "platform/core/ListView.h"

using namespace platform;

namespace {

constexpr int kListId = 1066;
constexpr DialogItemTemplate kItems[] = {
    {"SysListView32", kListId, "", RECT{0, 0, 100, 80}, WS_CHILD | WS_VISIBLE | LVS_REPORT},
};
const DialogTemplate kTemplate{500, "list", RECT{0, 0, 110, 90}, WS_POPUP, kItems};

// The colour of the list's empty corner, bottom right, as painted.
QColor EmptyCorner(ListCtrl& list) {
    auto* widget = qobject_cast<QTreeWidget*>(list.Widget());
    const QImage image = widget->viewport()->grab().toImage();
    return image.pixelColor(image.width() - 3, image.height() - 3);
}

template <typename List>
QColor CornerOf(const std::function<void(List&)>& setUp) {
    Dialog dialog(kTemplate);
    EXPECT_TRUE(dialog.Create());
    dialog.ShowWindow(SW_SHOW);
    List list;
    EXPECT_TRUE(list.SubclassDlgItem(kListId, &dialog));
    list.InsertColumn(0, "a", LVCFMT_LEFT, 40);
    list.InsertItem(0, "row");
    setUp(list);
    const QColor corner = EmptyCorner(list);
    dialog.DestroyWindow();
    return corner;
}

TEST(ColorListCtrl, ErasesInItsColourOnlyOnceSet) {
    const QColor plain = CornerOf<ListCtrl>([](ListCtrl&) {});
    const QColor unset = CornerOf<CColorListCtrl>([](CColorListCtrl&) {});
    const QColor black = CornerOf<CColorListCtrl>([](CColorListCtrl& l) { l.SetBackgroundColor(0x000000); });
    const QColor blue = CornerOf<CColorListCtrl>([](CColorListCtrl& l) { l.SetBackgroundColor(0xFF0000); });
    EXPECT_EQ(unset, plain);
    EXPECT_NE(plain, QColor(0, 0, 0));
    EXPECT_EQ(black, QColor(0, 0, 0));
    EXPECT_EQ(blue, QColor(0, 0, 255));  // 0x00BBGGRR
}

}  // namespace
