/*
 * Gives the effect dialog tests a known picture, a modal run with scripted user actions, and mouse
 * and key input for the dialog's widgets. SetUp fills two equal pictures: Run hands one to the
 * dialog and Expected works from the other, so a dialog that changed its input could not change
 * the expectation with it. DoModal blocks until the dialog ends, so the action passed to Run has
 * to be queued beforehand and has to close the dialog.
 */
#include "EffectDialogFixture.h"

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Window.h"
#include "toolkit/InstallFolders.h"

namespace kivo::test {

void EffectDialogFixture::SetUp() {
    const char* bin = std::getenv("KIVO_BIN_DIR");
    ASSERT_NE(bin, nullptr) << "KIVO_BIN_DIR is not set";
    ResetInstallRootCacheForTesting();
    ASSERT_TRUE(RecordInstallRoot(std::filesystem::path(bin).parent_path().string()));
    // 48 x 36, every byte different from its neighbours and none black.
    imaging::Pixels pixels = imaging::Pixels::Make(48, 36, 24);
    // The bytes stay between 40 and 239: row 0 starts 40, 47, 54 and row 1 starts at 53. Tests can
    // therefore tell a fill of 0 or 255 from a picture byte.
    for (int y = 0; y < pixels.height; ++y) {
        for (int i = 0; i < pixels.width * 3; ++i) pixels.Row(y)[i] = static_cast<std::uint8_t>(40 + (i * 7 + y * 13) % 200);
    }
    source.SetPixels(pixels);
    original.SetPixels(std::move(pixels));
}

void EffectDialogFixture::TearDown() { ResetInstallRootCacheForTesting(); }

int EffectDialogFixture::Run(CEffectBaseDlg& dialog, int selector, const std::function<void()>& act) {
    dialog.m_nEffectType = selector;
    dialog.CopyBitmap(&source);
    // Queued once more from inside the run, so the user acts after what the
    // dialog posted to itself while it started, as a user's input comes.
    QTimer::singleShot(0, [&] { QTimer::singleShot(0, act); });
    // The outer timer holds act by reference, so it has to fire before this call returns.
    return dialog.DoModal();
}

imaging::LBitmap EffectDialogFixture::Expected(const std::function<void(imaging::LBitmap&)>& change) const {
    imaging::LBitmap picture;
    picture.Copy(original);
    change(picture);
    return picture;
}

bool SamePicture(const imaging::LBitmapBase& a, const imaging::LBitmapBase& b) {
    // Equal bytes alone would not do: 4 x 8 and 8 x 4 pictures at 24 bits both hold 96 bytes.
    const imaging::Pixels& pa = a.GetPixels();
    const imaging::Pixels& pb = b.GetPixels();
    return pa.width == pb.width && pa.height == pb.height && pa.bitsPerPixel == pb.bitsPerPixel && pa.data == pb.data;
}

QWidget* Control(platform::Window& dialog, int id) {
    platform::Window* control = dialog.GetDlgItem(id);
    return control ? control->Widget() : nullptr;
}

void Click(QWidget* widget) { Click(widget, widget->rect().center()); }

void Click(QWidget* widget, QPoint at) {
    QTest::mouseMove(widget, at);
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

void Key(QWidget* widget, int key, int times) {
    for (int i = 0; i < times; ++i) QTest::keyClick(widget, static_cast<Qt::Key>(key));
}

void Type(QWidget* box, const std::string& text) {
    Click(box);
    // Without selecting all, the keys would go in at the cursor, in the middle of the old text.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::fromStdString(text));
}

namespace {

// Where a part of the bar is now, as its style draws it.
QRect PartRect(QScrollBar* scrollBar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(scrollBar);
    option.subControls = QStyle::SC_All;
    option.orientation = scrollBar->orientation();
    option.minimum = scrollBar->minimum();
    option.maximum = scrollBar->maximum();
    option.sliderPosition = scrollBar->sliderPosition();
    option.sliderValue = scrollBar->value();
    option.singleStep = scrollBar->singleStep();
    option.pageStep = scrollBar->pageStep();
    return scrollBar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, scrollBar);
}

}  // namespace

void ClickBar(QWidget* bar, BarPart part, int times) {
    auto* scrollBar = qobject_cast<QScrollBar*>(bar);
    ASSERT_NE(scrollBar, nullptr);
    const QStyle::SubControl control = part == BarPart::LineLeft    ? QStyle::SC_ScrollBarSubLine
                                       : part == BarPart::LineRight ? QStyle::SC_ScrollBarAddLine
                                       : part == BarPart::PageLeft  ? QStyle::SC_ScrollBarSubPage
                                                                    : QStyle::SC_ScrollBarAddPage;
    for (int i = 0; i < times; ++i) {
        // Measured again for each click, because the previous one moved the thumb. Once the thumb
        // reaches an end, the groove on that side is empty and the assertion stops the test.
        const QRect rect = PartRect(scrollBar, control);
        ASSERT_FALSE(rect.isEmpty());
        Click(scrollBar, rect.center());
    }
}

void DragThumb(QWidget* bar, int x) {
    auto* scrollBar = qobject_cast<QScrollBar*>(bar);
    ASSERT_NE(scrollBar, nullptr);
    const QPoint from = PartRect(scrollBar, QStyle::SC_ScrollBarSlider).center();
    const QPoint to(x, from.y());
    QTest::mouseMove(scrollBar, from);
    QTest::mousePress(scrollBar, Qt::LeftButton, {}, from);
    constexpr int kSteps = 6;
    // A thumb 120 pixels from its goal passes 20, 40 and so on, and step 6 lands exactly on the
    // goal.
    for (int step = 1; step <= kSteps; ++step) QTest::mouseMove(scrollBar, from + (to - from) * step / kSteps);
    QTest::mouseRelease(scrollBar, Qt::LeftButton, {}, to);
}

}  // namespace kivo::test
