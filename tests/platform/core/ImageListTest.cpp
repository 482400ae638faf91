// Image lists draw their pictures keyed: magenta is transparent, also at
// the edges of a picture scaled to the list's size.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"
#include "platform/core/ImageList.h"
#include "platform/core/TreeView.h"

using namespace platform;

namespace {

constexpr DialogItemTemplate kItems[] = {
    {"SysTreeView32", 1025, "", RECT{0, 0, 160, 80}, WS_CHILD | WS_VISIBLE},
};
const DialogTemplate kTemplate{500, "image list", RECT{0, 0, 180, 100}, WS_POPUP, kItems};

bool LooksMagenta(QRgb pixel) {
    return qRed(pixel) > 120 && qBlue(pixel) > 120 && qGreen(pixel) < qRed(pixel) / 2;
}

// A folder-like icon: a blue square inside a magenta border two pixels wide.
Bitmap KeyedIcon(int side) {
    Bitmap icon(side, side);
    icon.Fill(RGB(255, 0, 255));
    for (int y = 2; y < side - 2; ++y)
        for (int x = 2; x < side - 2; ++x) icon.SetPixel(x, y, RGB(40, 90, 200));
    return icon;
}

}  // namespace

TEST(ImageListTest, TreeItemsShowNoKeyColourAtTheListsOwnSizeOrScaled) {
    for (const int side : {16, 20}) {  // 20 is scaled down to the list's 16
        SCOPED_TRACE(side);
        Dialog host(kTemplate);
        ASSERT_TRUE(host.Create());
        TreeCtrl tree;
        ASSERT_TRUE(tree.SubclassDlgItem(1025, &host));
        tree.SetBkColor(RGB(0, 0, 0));
        ImageList images;
        ASSERT_TRUE(images.Create(16, 16, 0, 1, 1));
        ASSERT_EQ(images.Add(KeyedIcon(side)), 0);
        tree.SetImageList(&images);
        ASSERT_NE(tree.InsertItem("Pictures", 0, 0), nullptr);
        host.ShowWindow(SW_SHOW);

        const QImage shown = tree.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int magenta = 0, blue = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb pixel = shown.pixel(x, y);
                if (LooksMagenta(pixel)) ++magenta;
                if (qBlue(pixel) > 150 && qRed(pixel) < 80) ++blue;
            }
        }
        EXPECT_EQ(magenta, 0);
        EXPECT_GT(blue, 40);  // the icon itself is drawn
    }
}
