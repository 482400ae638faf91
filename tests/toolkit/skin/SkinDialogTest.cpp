// Window shapes from skin bitmaps, background painting and drag by body.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include "platform/core/Controls.h"
#include "toolkit/SkinDialog.h"

using namespace platform;

namespace {

constexpr DialogTemplate kTemplate{200, "shape test", RECT{0, 0, 100, 100}, WS_POPUP, {}};

class ShapedDialog : public CSkinDialog {
public:
    ShapedDialog(BitmapPtr bitmap, SkinShape shape) : CSkinDialog(kTemplate), m_bitmap(std::move(bitmap)), m_shape(shape) {}

protected:
    bool OnInitDialog() override {
        SetSkin(std::move(m_bitmap), m_shape);
        return true;
    }

private:
    BitmapPtr m_bitmap;
    SkinShape m_shape;
};

// A 60 x 40 bitmap: a magenta band 10 wide on the left, a red body, and a
// magenta notch at the body's top-right corner.
BitmapPtr BandedBitmap() {
    auto bitmap = std::make_unique<Bitmap>(60, 40);
    bitmap->Fill(RGB(200, 30, 30));
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 10; ++x) bitmap->SetPixel(x, y, RGB(255, 0, 255));
    }
    for (int y = 0; y < 5; ++y) {
        for (int x = 55; x < 60; ++x) bitmap->SetPixel(x, y, RGB(255, 0, 255));
    }
    return bitmap;
}

}  // namespace

TEST(SkinDialogTest, PlainShapeTakesBoundingBoxSizeAndKeepsBitmapCoordinates) {
    ShapedDialog dialog(BandedBitmap(), SkinShape::Plain);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetClientRect(), (RECT{0, 0, 50, 40}));  // the bounding box is 50 wide
    ASSERT_NE(dialog.GetWindowRgn(), nullptr);
    const Region& region = *dialog.GetWindowRgn();
    EXPECT_EQ(region.BoundingBox(), (RECT{10, 0, 60, 40}));   // still in bitmap coordinates
    EXPECT_FALSE(region.Contains(POINT{57, 2}));                // the notch
    EXPECT_TRUE(region.Contains(POINT{57, 10}));
}

TEST(SkinDialogTest, CaptionedShapeSizesFromBitmapOrRegion) {
    ShapedDialog fromBitmap(BandedBitmap(), SkinShape::CaptionedBitmapSize);
    fromBitmap.Create();
    EXPECT_EQ(fromBitmap.GetClientRect(), (RECT{0, 0, 60, 40}));
    ShapedDialog fromRegion(BandedBitmap(), SkinShape::CaptionedRegionSize);
    fromRegion.Create();
    EXPECT_EQ(fromRegion.GetClientRect(), (RECT{0, 0, 50, 40}));
    // The region is cut to the window: everything right of x = 50 is gone.
    EXPECT_EQ(fromRegion.GetWindowRgn()->BoundingBox(), (RECT{10, 0, 50, 40}));
}

TEST(SkinDialogTest, AllMagentaGivesEmptyShapeAndNoBitmapKeepsTemplate) {
    auto magenta = std::make_unique<Bitmap>(30, 30);
    magenta->Fill(RGB(255, 0, 255));
    ShapedDialog empty(std::move(magenta), SkinShape::Plain);
    empty.Create();
    ASSERT_NE(empty.GetWindowRgn(), nullptr);
    EXPECT_TRUE(empty.GetWindowRgn()->IsEmpty());

    ShapedDialog none(nullptr, SkinShape::Plain);
    none.Create();
    EXPECT_EQ(none.GetWindowRgn(), nullptr);
    EXPECT_EQ(none.GetClientRect(), (RECT{0, 0, 150, 150}));  // the template's size
}

TEST(SkinDialogTest, BackgroundIsPaintedFromBitmap) {
    ShapedDialog dialog(BandedBitmap(), SkinShape::CaptionedBitmapSize);
    dialog.Create();
    dialog.ShowWindow(SW_SHOW);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.Widget()));
    const QImage shot = dialog.Widget()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(30, 20), QColor(200, 30, 30));
}

TEST(SkinDialogTest, PressOnBodyDragsPopup) {
    ShapedDialog dialog(BandedBitmap(), SkinShape::Plain);
    dialog.Create();
    dialog.Widget()->move(100, 100);
    dialog.ShowWindow(SW_SHOW);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.Widget()));
    QWidget* widget = dialog.Widget();
    const QPoint start = widget->mapToGlobal(QPoint(20, 20));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(start), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 50), QPointF(start + QPoint(20, 30)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(40, 50), QPointF(start + QPoint(20, 30)), Qt::LeftButton,
                        Qt::NoButton, {});
    QApplication::sendEvent(widget, &release);
    EXPECT_EQ(widget->pos(), QPoint(120, 130));
}
