// The one look: stock controls and dialogs come out in the skins' dark
// palette and font, and a window's default erase uses the look's colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QScrollBar>
#include <QTest>

#include "platform/core/Window.h"
#include "toolkit/KivoLook.h"

using namespace kivo::look;

namespace {

class KivoLookTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ApplyKivoLook(*qApp); }
};

// Light enough to be out of place on the dark body.
bool IsLight(const QColor& color) { return color.lightness() > 128; }

}  // namespace

TEST_F(KivoLookTest, StockControlsAndDialogsTakeTheDarkPaletteAndTheSkinFont) {
    QMessageBox box(QMessageBox::Warning, "KIVOVIEW", "본문", QMessageBox::Ok);
    QFileDialog files(nullptr, "열기");
    QLineEdit edit;
    QProgressBar progress;
    for (QWidget* widget : std::initializer_list<QWidget*>{&box, &files, &edit, &progress}) {
        SCOPED_TRACE(widget->metaObject()->className());
        const QPalette palette = widget->palette();
        EXPECT_FALSE(IsLight(palette.color(QPalette::Window)));
        EXPECT_FALSE(IsLight(palette.color(QPalette::Base)));
        EXPECT_FALSE(IsLight(palette.color(QPalette::Button)));
        EXPECT_TRUE(IsLight(palette.color(QPalette::WindowText)));
        EXPECT_TRUE(IsLight(palette.color(QPalette::Text)));
        EXPECT_TRUE(IsLight(palette.color(QPalette::ButtonText)));
        EXPECT_EQ(widget->font().family(), QString::fromLatin1(kFontFamily));
    }
    EXPECT_EQ(progress.palette().color(QPalette::Highlight), QColor::fromRgb(kAccent));
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor::fromRgb(kBase));
    EXPECT_FALSE(IsLight(QApplication::palette().color(QPalette::ToolTipBase)));
}

TEST_F(KivoLookTest, DefaultEraseIsTheLooksWindowColourNotTheSystemGrey) {
    platform::Window window;
    ASSERT_TRUE(window.Create("erase", platform::RECT{0, 0, 40, 30}));
    const QImage shot = window.Widget()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(QColor(shot.pixel(20, 15)), QColor::fromRgb(kWindow));
}

TEST_F(KivoLookTest, AProgressBarIsDrawnDarkWithTheAccent) {
    QProgressBar progress;
    progress.resize(200, 20);
    progress.setTextVisible(false);
    progress.setValue(50);
    const QImage shot = progress.grab().toImage();
    EXPECT_FALSE(IsLight(QColor(shot.pixel(150, 10))));  // the empty half
    const QColor done(shot.pixel(50, 10));
    EXPECT_GT(done.red(), done.blue() + 60);  // the amber accent
}

TEST_F(KivoLookTest, AScrollBarsThumbStandsOutFromItsGroove) {
    QScrollBar bar(Qt::Vertical);
    bar.resize(18, 148);
    bar.setRange(0, 100);
    bar.setPageStep(20);
    bar.setValue(100);  // the thumb at the bottom, the groove free above it
    const QImage shot = bar.grab().toImage();
    const QColor groove(shot.pixel(9, 30));
    const QColor thumb(shot.pixel(9, 120));
    EXPECT_FALSE(IsLight(groove));
    EXPECT_GE(thumb.lightness() - groove.lightness(), 50) << thumb.name().toStdString() << " on "
                                                          << groove.name().toStdString();
}
