// Picture views on the offscreen platform: what the painted window shows.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "TempEnvironment.h"
#include "imaging/view/LBitmapWindow.h"
#include "platform/core/Window.h"

using namespace imaging;

namespace {

// Four quadrants: red top left, green top right, blue bottom left, white bottom right.
Pixels Quadrants(int width, int height) {
    Pixels p = Pixels::Make(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            std::uint8_t* px = p.Row(y) + 3 * x;
            px[0] = bottom ? 255 : 0;
            px[1] = right ? 255 : 0;
            px[2] = (!right && !bottom) || (right && bottom) ? 255 : 0;
        }
    return p;
}

class BitmapWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.Create("view parent", platform::RECT{0, 0, 400, 300}));
        parent.ShowWindow(platform::SW_SHOW);
    }
    QImage Shot(const LBitmapWindow& view) {
        QWidget* widget = platform::Window::FromHandle(view.GetBitmapWnd())->Widget();
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

    kivo::test::TempEnvironment env;
    platform::Window parent;
};

}  // namespace

TEST_F(BitmapWindowTest, LoadedPictureIsShownWholeAndScaled) {
    LBitmapBase source;
    source.SetPixels(Quadrants(640, 480));
    const std::string path = env.Root() + "/q.bmp";
    ASSERT_EQ(source.Save(path, kFileBmp, 24, 30), kSuccess);

    LBitmapWindow view;
    ASSERT_NE(view.CreateWnd(&parent, 0, 0x10000012, 24, 40, 160, 120), 0);
    EXPECT_EQ(platform::Window::FromHandle(view.GetBitmapWnd())->GetWindowRect().Width(), 160);
    ASSERT_EQ(view.Load(path, 0, 4, nullptr, nullptr), kSuccess);
    ASSERT_EQ(view.SetZoomMode(kZoomOwnSize, true), kSuccess);
    const QImage shot = Shot(view);
    ASSERT_EQ(shot.size(), QSize(160, 120));
    EXPECT_EQ(At(shot, 2, 2), 0xFF0000u);
    EXPECT_EQ(At(shot, 157, 2), 0x00FF00u);
    EXPECT_EQ(At(shot, 2, 117), 0x0000FFu);
    EXPECT_EQ(At(shot, 157, 117), 0xFFFFFFu);
}

TEST_F(BitmapWindowTest, ZoomZeroAtThePicturesSizeIsPixelExact) {
    Pixels pixels = Quadrants(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64 * 3; ++x) pixels.Row(y)[x] = static_cast<std::uint8_t>(x * 7 + y * 13);
    LBitmapWindow view;
    view.CreateWnd(&parent, 0, 0x10000012, 0, 0, 64, 48);
    ASSERT_EQ(view.SetPixels(pixels), kSuccess);
    view.SetZoomMode(kZoomOwnSize, true);
    const QImage shot = Shot(view);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t* px = pixels.Row(y) + 3 * x;
            ASSERT_EQ(At(shot, x, y), (QRgb{px[2]} << 16) | (QRgb{px[1]} << 8) | px[0]) << x << "," << y;
        }
}

TEST_F(BitmapWindowTest, UncoveredPartsAreBlackAndModesDiffer) {
    LBitmapWindow view;
    view.CreateWnd(&parent, 3, 0x10000012, 0, 0, 160, 120);
    LBitmapBase small;
    small.SetPixels(Quadrants(32, 24));
    view.Copy(small);
    view.SetZoomMode(kZoomOwnSize, true);
    QImage shot = Shot(view);
    EXPECT_EQ(At(shot, 10, 10), 0u);
    EXPECT_EQ(At(shot, 66, 50), 0xFF0000u);  // own size, centred at 64, 48
    view.SetZoomMode(kZoomFit, true);
    shot = Shot(view);
    EXPECT_EQ(At(shot, 10, 10), 0xFF0000u);
    EXPECT_EQ(At(shot, 150, 110), 0xFFFFFFu);
}

TEST_F(BitmapWindowTest, ChangesShowAtTheNextPaint) {
    LBitmapWindow view;
    view.CreateWnd(&parent, 1, 0x10000012, 0, 0, 80, 60);
    LBitmapBase picture;
    picture.SetPixels(Quadrants(80, 60));
    view.Copy(picture);
    EXPECT_EQ(At(Shot(view), 5, 5), 0xFF0000u);

    LBuffer row;  // a row written through PutRow shows once the rows are released
    view.Access();
    view.GetRow(row, 0);
    std::fill(row.Bytes().begin(), row.Bytes().end(), std::uint8_t{0xFF});
    view.PutRow(row, 0);
    view.Release();
    EXPECT_EQ(At(Shot(view), 5, 0), 0xFFFFFFu);

    EXPECT_EQ(view.Move(platform::RECT{10, 10, 50, 40}, true), kSuccess);
    QImage shot = Shot(view);
    EXPECT_EQ(shot.size(), QSize(40, 30));
    EXPECT_EQ(At(shot, 5, 5), 0xFF0000u);

    view.SetHandle(nullptr, true);
    shot = Shot(view);
    EXPECT_EQ(At(shot, 5, 5), 0u);
    EXPECT_EQ(At(shot, 35, 25), 0u);
}

TEST_F(BitmapWindowTest, CallsOutsideTheirOrderAreRefused) {
    LBitmapWindow view;
    EXPECT_EQ(view.GetBitmapWnd(), 0);
    EXPECT_EQ(view.Move(platform::RECT{0, 0, 10, 10}, true), kErrorNoWindow);
    EXPECT_EQ(view.SetZoomMode(5, true), kErrorInvalidParameter);
    EXPECT_EQ(view.GetZoomMode(), kZoomOwnSize);
    const platform::HWND hwnd = view.CreateWnd(&parent, 9, 0, 0, 0, 10, 10);
    ASSERT_NE(hwnd, 0);
    EXPECT_EQ(platform::Window::FromHandle(hwnd)->GetDlgCtrlID(), 9);
    EXPECT_FALSE(platform::Window::FromHandle(hwnd)->IsWindowVisible());  // no WS_VISIBLE
    EXPECT_EQ(view.CreateWnd(&parent, 9, 0, 0, 0, 10, 10), 0);
}
