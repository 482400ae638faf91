#pragma once
// What the effect dialog tests share: the build folder recorded as the
// install root (its Bin holds PicFx.kvpack), a small colourful picture, a
// modal run with the user's part played inside it, and real input on the
// dialog's controls.
#include <gtest/gtest.h>

#include <QPoint>
#include <functional>
#include <string>

#include "effects/CEffectBaseDlg.h"
#include "imaging/LBitmap.h"
#include "tests/support/TempEnvironment.h"

class QWidget;

namespace kivo::test {

class EffectDialogFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the selector, hands over the source and runs the dialog; act runs
    // inside the run and must end it.
    int Run(CEffectBaseDlg& dialog, int selector, const std::function<void()>& act);

    // The source with change applied to a fresh copy, as the dialog should return it.
    imaging::LBitmap Expected(const std::function<void(imaging::LBitmap&)>& change) const;

    TempEnvironment env;
    imaging::LBitmap source;    // what the dialogs get
    imaging::LBitmap original;  // the same, never handed out
};

bool SamePicture(const imaging::LBitmapBase& a, const imaging::LBitmapBase& b);

// Real input, through the application's dispatch.
QWidget* Control(platform::Window& dialog, int id);
void Click(QWidget* widget);
void Click(QWidget* widget, QPoint at);
void Key(QWidget* widget, int key, int times = 1);
// Selects the box's text and types text over it.
void Type(QWidget* box, const std::string& text);
// Clicks a part of a scroll bar: its arrows (one step) or its groove beside
// the thumb (one page).
enum class BarPart { LineLeft, LineRight, PageLeft, PageRight };
void ClickBar(QWidget* bar, BarPart part, int times = 1);
// Drags the scroll bar's thumb to x (the bar's coordinates; beyond its ends
// for the range's ends).
void DragThumb(QWidget* bar, int x);

}  // namespace kivo::test
