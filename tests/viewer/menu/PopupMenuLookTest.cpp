// What the open popup menu looks like: background and outline, separator,
// the raised box and the icon of a hot row, hot and grey colours. With
// KIVO_SCREENSHOT_DIR set, the viewer's mode menu is also saved as
// popup-menu.png there (with the viewer's own check strip when the built
// KivoView pack is found through KIVO_BIN_DIR; a screen capture when run on
// an X display).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>

#include "PopupMenuDriver.h"
#include "platform/core/WindowRegistry.h"
#include "platform/resources/ResourcePack.h"
#include "platform/resources/ResourcePackWriter.h"
#include "TempEnvironment.h"

using namespace menu_test;
using platform::COLORREF;
using platform::RGB;

namespace {

constexpr int kStripId = 134;
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kCellColours[] = {RGB(0, 160, 0), RGB(200, 0, 0)};

// Two 16 x 15 cells, each a solid square in the key colour's frame.
std::unique_ptr<platform::ResourcePack> WriteStripPack(const std::string& path) {
    platform::Bitmap strip(32, 15);
    strip.Fill(kKey);
    for (int cell = 0; cell < 2; ++cell) {
        for (int y = 3; y < 12; ++y) {
            for (int x = 3; x < 13; ++x) strip.SetPixel(cell * 16 + x, y, kCellColours[cell]);
        }
    }
    platform::ResourcePackWriter writer;
    writer.Add(kStripId, strip);
    if (!writer.Write(path)) return nullptr;
    return platform::ResourcePack::Open(path);
}

// The viewer's menu colours; hot and grey text keep their defaults.
void ViewerColours(CSkinPopupMenu& menu) {
    menu.m_crBorder = 0x000000;
    menu.m_crText = 0x000000;
    menu.m_crBackground = 0x999999;
    menu.m_crHotBackground = 0x333333;
}

COLORREF Pixel(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return RGB(static_cast<platform::BYTE>(qRed(c)), static_cast<platform::BYTE>(qGreen(c)),
               static_cast<platform::BYTE>(qBlue(c)));
}

int Distance(COLORREF a, COLORREF b) {
    return std::max({std::abs(platform::GetRValue(a) - platform::GetRValue(b)),
                     std::abs(platform::GetGValue(a) - platform::GetGValue(b)),
                     std::abs(platform::GetBValue(a) - platform::GetBValue(b))});
}

// The pixel of a row's text area that differs most from its background.
COLORREF InkOf(const QImage& image, int top, COLORREF background) {
    COLORREF ink = background;
    for (int y = top; y < top + 17; ++y) {
        for (int x = 23; x < image.width() - 3; ++x) {
            const COLORREF c = Pixel(image, x, y);
            if (Distance(c, background) > Distance(ink, background)) ink = c;
        }
    }
    return ink;
}

// The open menu's window as drawn, with row `hot` under the mouse.
QImage RenderOpen(CSkinPopupMenu& menu, std::size_t hot) {
    QImage image;
    ShowAndDo(menu, 100, 100, [&] {
        MouseMove(menu, RowPoint(menu, hot));
        image = platform::WidgetForHandle(menu.GetSafeHwnd())->grab().toImage();
        PressOutside(menu);
    });
    return image;
}

}  // namespace

TEST(PopupMenuLook, RowsIconsAndColours) {
    kivo::test::TempEnvironment env;
    const auto pack = WriteStripPack(env.Root() + "/strip.kvpack");
    ASSERT_NE(pack, nullptr);
    CSkinPopupMenu menu;
    ViewerColours(menu);
    menu.Init(pack.get(), kStripId);
    menu.AddItem(0, "Checked", 1, 0);                     // row 0, top 3
    menu.AddItem(0, "Second cell", 2, 1);                 // row 1, top 20
    menu.AddItem(CSkinPopupMenu::kSeparator, "", 0, -1);  // row 2, top 37
    menu.AddItem(CSkinPopupMenu::kGrey, "Grey", 3, -1);   // row 3, top 42
    menu.AddItem(0, "Past the strip", 4, 7);              // row 4, top 59

    const QImage image = RenderOpen(menu, 1);
    ASSERT_FALSE(image.isNull());
    const int w = image.width();
    EXPECT_EQ(image.height(), 3 + 4 * 17 + 5 + 2);

    // Outline and background.
    EXPECT_EQ(Pixel(image, 0, 0), 0x000000u);
    EXPECT_EQ(Pixel(image, w - 1, image.height() - 1), 0x000000u);
    EXPECT_EQ(Pixel(image, w - 2, 10), 0x999999u);
    // Separator line two pixels below its top, across the whole width.
    EXPECT_EQ(Pixel(image, w / 2, 39), 0x000000u);
    EXPECT_EQ(Pixel(image, w / 2, 38), 0x999999u);
    // The icons: the cell's colour, the key colour left out.
    EXPECT_EQ(Pixel(image, 4 + 5, 3 + 1 + 5), kCellColours[0]);
    EXPECT_EQ(Pixel(image, 4 + 1, 3 + 1 + 1), 0x999999u);
    EXPECT_EQ(Pixel(image, 4 + 5, 20 + 1 + 5), kCellColours[1]);
    EXPECT_EQ(Pixel(image, 4 + 5, 59 + 1 + 5), 0x999999u);  // no such cell: empty
    // The hot row: raised box around its icon, dark fill to two pixels short of the right.
    EXPECT_EQ(Pixel(image, 3, 20 + 8), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(image, 8, 20), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(image, 20, 20 + 8), RGB(160, 160, 160));
    EXPECT_EQ(Pixel(image, 8, 20 + 16), RGB(160, 160, 160));
    EXPECT_EQ(Pixel(image, w - 4, 20 + 8), 0x333333u);
    EXPECT_EQ(Pixel(image, w - 3, 20 + 8), 0x999999u);
    // Rows that are not hot: no box, plain background.
    EXPECT_EQ(Pixel(image, 3, 3 + 8), 0x999999u);
    EXPECT_EQ(Pixel(image, w - 4, 3 + 8), 0x999999u);

    // Text colours: white on the hot row, grey on the grey row, black
    // elsewhere (the strongest ink of the row; glyph edges are smoothed).
    EXPECT_LE(Distance(InkOf(image, 20, 0x333333u), RGB(255, 255, 255)), 40);
    EXPECT_LE(Distance(InkOf(image, 42, 0x999999u), RGB(109, 109, 109)), 40);
    EXPECT_LE(Distance(InkOf(image, 3, 0x999999u), 0x000000u), 40);
}

TEST(PopupMenuLook, ViewerModeMenuScreenshot) {
    const QByteArray dir = qgetenv("KIVO_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "KIVO_SCREENSHOT_DIR not set";
    const std::string packPath = qgetenv("KIVO_BIN_DIR").toStdString() + "/KivoView.kvpack";
    kivo::test::TempEnvironment env;
    auto pack = platform::ResourcePack::Open(packPath);
    if (!pack) pack = WriteStripPack(env.Root() + "/strip.kvpack");
    ASSERT_NE(pack, nullptr);

    CSkinPopupMenu menu;
    ViewerColours(menu);
    menu.Init(pack.get(), kStripId);
    menu.AddItem(0, "미리보기(Preview)", 1, 0);
    menu.AddItem(0, "스틸 사진(Snapshot)", 2, -1);
    menu.AddItem(0, "녹화(Record)", 3, -1);
    menu.AddItem(0, "감시카메라(CCTV)", 4, -1);
    menu.AddItem(CSkinPopupMenu::kDisabled, "영상압축(MPEG)", 5, -1);
    menu.AddItem(CSkinPopupMenu::kSeparator, "", 0, -1);
    menu.AddItem(0, "감시카메라감도", 6, -1);
    // On a real display the screen itself is captured, with the menu over a
    // window of the program, as a person sees it.
    QWidget owner;
    owner.setStyleSheet("background: #2b2b2b");
    owner.setGeometry(40, 40, 300, 220);
    owner.show();
    QImage image;
    ShowAndDo(menu, 60, 60, [&] {
        QWidget* widget = platform::WidgetForHandle(menu.GetSafeHwnd());
        MouseMove(menu, RowPoint(menu, 0));
        if (QGuiApplication::platformName() == "xcb" && QTest::qWaitForWindowExposed(widget)) {
            QTest::qWait(200);  // the server paints what it was sent
            image = QGuiApplication::primaryScreen()->grabWindow(0, 40, 40, widget->width() + 60, widget->height() + 40).toImage();
        } else {
            image = widget->grab().toImage();
        }
        PressOutside(menu);
    });
    ASSERT_FALSE(image.isNull());
    QDir().mkpath(QString::fromUtf8(dir));
    EXPECT_TRUE(image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .save(QString::fromUtf8(dir) + "/popup-menu.png"));
}
