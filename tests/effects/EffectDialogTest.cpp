// The three effect dialogs driven as a user drives them: slider drags and
// keys, typing into the number box, the list, the check box and the colour
// button, Enter, Escape and the skin buttons. The result must be the effect
// at the last position shown, applied to a fresh copy of the source.
#include <QComboBox>
#include <QScrollBar>
#include <QTest>
#include <optional>

#include "EffectDialogFixture.h"
#include "effects/CPhotoEffect2Dlg.h"
#include "effects/CPhotoEffect3Dlg.h"
#include "effects/CPhotoEffectDlg.h"
#include "effects/EffectIds.h"
#include "platform/core/ScrollBar.h"
#include "platform/dialogs/ScopedDialogProvider.h"
#include "platform/dialogs/ScriptedDialogs.h"

using namespace kivo::test;
using imaging::LBitmap;

namespace {

// The numbers belong to a dialog class, so kSharpen and kNoise can both be 1: the first line
// selects effects of CPhotoEffectDlg, the second those of CPhotoEffect2Dlg.
constexpr int kSharpen = 1, kBrightness = 2, kContrast = 4, kHue = 32, kMosaic = 256, kAverage = 512;
constexpr int kNoise = 1, kEmboss = 2;

std::string Text(platform::Window& dialog, int id) { return dialog.GetDlgItem(id)->GetWindowText(); }
// The cast is to a reference, so a control of another type throws and fails the test instead of
// giving a wrong position.
int SliderPosition(platform::Window& dialog) {
    return dynamic_cast<platform::ScrollBar&>(*dialog.GetDlgItem(IDC_SLIDER)).GetScrollPos();
}
// The key goes to the dialog's own widget, whichever control has the focus. The typed values test
// sends Enter to the number box instead.
void PressEnter(platform::Window& dialog) { Key(dialog.Widget(), Qt::Key_Return); }

using EffectDialogTest = EffectDialogFixture;

TEST_F(EffectDialogTest, ApplyWithoutTouchingTheSliderReturnsTheSource) {
    // Each selector gets a new dialog, so no position carries over. Mosaic is the telling case:
    // its slider opens at 2, and applying that position would change the picture.
    for (int selector : {kSharpen, kBrightness, kContrast, kHue, kMosaic, kAverage, 8}) {
        SCOPED_TRACE(selector);
        CPhotoEffectDlg dialog;
        EXPECT_EQ(Run(dialog, selector, [&] { PressEnter(dialog); }), platform::IDOK);
        EXPECT_TRUE(SamePicture(dialog.GetBitmap(), original));
    }
    CPhotoEffect3Dlg rotation;
    EXPECT_EQ(Run(rotation, 1, [&] { PressEnter(rotation); }), platform::IDOK);
    EXPECT_TRUE(SamePicture(rotation.GetBitmap(), original));
}

TEST_F(EffectDialogTest, CancelCloseAndEscapeLeaveTheHostPictureAlone) {
    const struct {
        const char* name;
        std::function<void(platform::Window&)> end;
    } endings[] = {
        {"cancel button", [](platform::Window& d) { Click(Control(d, IDC_CANCEL_EFFECT)); }},
        {"close button", [](platform::Window& d) { Click(Control(d, IDC_CLOSE_EFFECT)); }},
        {"Escape", [](platform::Window& d) { Key(d.Widget(), Qt::Key_Escape); }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        CPhotoEffectDlg dialog;
        const int result = Run(dialog, kBrightness, [&] {
            // One page moves brightness to 10, so each ending meets a dialog that has a change
            // requested. Without it an untouched source would prove little.
            ClickBar(Control(dialog, IDC_SLIDER), BarPart::PageRight);  // an effect on its way
            ending.end(dialog);
        });
        EXPECT_EQ(result, platform::IDCANCEL);
        // Only the host's picture is checked; what the dialog itself holds after a cancel is left
        // open.
        EXPECT_TRUE(SamePicture(source, original));
    }
}

TEST_F(EffectDialogTest, ApplyButtonReturnsTheEffectAtTheLastPosition) {
    CPhotoEffectDlg dialog;
    const int result = Run(dialog, kBrightness, [&] {
        ClickBar(Control(dialog, IDC_SLIDER), BarPart::PageRight, 3);
        Click(Control(dialog, IDC_APPLY));
    });
    EXPECT_EQ(result, platform::IDOK);
    // Three pages of 10 put the slider at 30, and brightness passes ten times the position on,
    // hence 300. Had each page been applied on top of the one before, the bytes would come from
    // three changes instead of one.
    EXPECT_TRUE(SamePicture(dialog.GetBitmap(), Expected([](LBitmap& p) { p.ChangeIntensity(300); })));
    EXPECT_TRUE(SamePicture(source, original));
}

TEST_F(EffectDialogTest, SliderPositionsReachTheEffectScaled) {
    // Each case pairs the position shown with the argument the effect must get. Brightness,
    // sharpen and contrast multiply by ten, so -100 becomes -1000 and 10 becomes 100, while hue,
    // mosaic and averaging pass the position as it is. The drag targets -400 and 900 are meant to
    // lie beyond the bar, so the thumb stops at the end of its range.
    const struct {
        const char* name;
        int selector;
        std::function<void(platform::Window&)> act;
        int position;
        std::function<void(LBitmap&)> change;
    } cases[] = {
        {"brightness dragged to the left end", kBrightness, [](platform::Window& d) { DragThumb(Control(d, IDC_SLIDER), -400); },
         -100, [](LBitmap& p) { p.ChangeIntensity(-1000); }},
        {"sharpen dragged to the right end", kSharpen, [](platform::Window& d) { DragThumb(Control(d, IDC_SLIDER), 900); },
         100, [](LBitmap& p) { p.Sharpen(1000); }},
        {"hue dragged to the left end", kHue, [](platform::Window& d) { DragThumb(Control(d, IDC_SLIDER), -400); },
         -360, [](LBitmap& p) { p.ChangeHue(-360); }},
        {"contrast one page right", kContrast, [](platform::Window& d) { ClickBar(Control(d, IDC_SLIDER), BarPart::PageRight); },
         10, [](LBitmap& p) { p.ChangeContrast(100); }},
        {"mosaic one step right from 2", kMosaic, [](platform::Window& d) { ClickBar(Control(d, IDC_SLIDER), BarPart::LineRight); },
         3, [](LBitmap& p) { p.Mosaic(3); }},
        {"averaging one page right from 3", kAverage, [](platform::Window& d) { ClickBar(Control(d, IDC_SLIDER), BarPart::PageRight); },
         6, [](LBitmap& p) { p.AverageFilter(6); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPhotoEffectDlg dialog;
        const int result = Run(dialog, c.selector, [&] {
            c.act(dialog);
            // Slider and box are compared while the dialog is still open, before Enter ends the
            // run.
            EXPECT_EQ(SliderPosition(dialog), c.position);
            EXPECT_EQ(Text(dialog, IDC_EDIT_VALUE1), std::to_string(c.position));
            PressEnter(dialog);
        });
        EXPECT_EQ(result, platform::IDOK);
        EXPECT_TRUE(SamePicture(dialog.GetBitmap(), Expected(c.change)));
    }
}

TEST_F(EffectDialogTest, MosaicOpensWithZeroInTheBoxAndTheSliderAtTwo) {
    CPhotoEffectDlg dialog;
    Run(dialog, kMosaic, [&] {
        // The box and the slider disagree on purpose here: 0 is below the slider's lowest position
        // of 2. Enter without touching either must return the source, not a mosaic of 2.
        EXPECT_EQ(Text(dialog, IDC_EDIT_VALUE1), "0");
        EXPECT_EQ(SliderPosition(dialog), 2);
        int low = 0, high = 0;
        dynamic_cast<platform::ScrollBar&>(*dialog.GetDlgItem(IDC_SLIDER)).GetScrollRange(&low, &high);
        EXPECT_EQ(low, 2);
        EXPECT_EQ(high, 64);
        PressEnter(dialog);
    });
    EXPECT_TRUE(SamePicture(dialog.GetBitmap(), original));
}

TEST_F(EffectDialogTest, TypedValuesPassUnlimitedWhileTheSliderStaysInRange) {
    // The effect gets the typed number even when the slider cannot follow: 480 for hue leaves the
    // slider at its end, 360, but turns the hue by 480. Text after the number is ignored, so
    // -12abc counts as -12 and gives -120 after scaling, and abc counts as 0, which must leave the
    // picture as it was.
    const struct {
        const char* typed;
        int selector;
        int slider;
        std::function<void(LBitmap&)> change;
    } cases[] = {
        {"-12abc", kBrightness, -12, [](LBitmap& p) { p.ChangeIntensity(-120); }},
        {"-90", kHue, -90, [](LBitmap& p) { p.ChangeHue(-90); }},
        {"480", kHue, 360, [](LBitmap& p) { p.ChangeHue(480); }},
        {"abc", kContrast, 0, [](LBitmap&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CPhotoEffectDlg dialog;
        Run(dialog, c.selector, [&] {
            // The keys arrive one by one, so 480 passes through 4 and 48. The result must come
            // from the last value alone, applied to the unchanged source.
            Type(Control(dialog, IDC_EDIT_VALUE1), c.typed);
            EXPECT_EQ(SliderPosition(dialog), c.slider);
            Key(Control(dialog, IDC_EDIT_VALUE1), Qt::Key_Return);
        });
        EXPECT_TRUE(SamePicture(dialog.GetBitmap(), Expected(c.change)));
    }
}

TEST_F(EffectDialogTest, PageStepAfterTypingStartsFromTheTypedValue) {
    CPhotoEffectDlg dialog;
    Run(dialog, kBrightness, [&] {
        ClickBar(Control(dialog, IDC_SLIDER), BarPart::PageRight);  // 10
        Type(Control(dialog, IDC_EDIT_VALUE1), "20");
        // From the typed 20 a page of 10 leads back to 10. If typing had not moved the slider, the
        // page would start from the old 10 and end at 0.
        ClickBar(Control(dialog, IDC_SLIDER), BarPart::PageLeft);  // back to 10
        EXPECT_EQ(Text(dialog, IDC_EDIT_VALUE1), "10");
        PressEnter(dialog);
    });
    EXPECT_TRUE(SamePicture(dialog.GetBitmap(), Expected([](LBitmap& p) { p.ChangeIntensity(100); })));
}

TEST_F(EffectDialogTest, NoiseOpensOnMasterAtFiftyWithTheNoiseApplied) {
    CPhotoEffect2Dlg dialog;
    Run(dialog, kNoise, [&] {
        auto* list = qobject_cast<QComboBox*>(Control(dialog, IDC_COMBO_SELECT));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 4);
        EXPECT_EQ(list->currentText().toStdString(), "Master");
        EXPECT_EQ(Text(dialog, IDC_EDIT_VALUE), "50");
        EXPECT_EQ(SliderPosition(dialog), 50);
        PressEnter(dialog);
    });
    // Unlike the dialogs above, this one returns a changed picture although nothing was touched:
    // 50 times ten, with 0 for the first entry of the list. The comparison needs AddNoise to give
    // the same bytes whenever it gets the same picture and arguments.
    EXPECT_TRUE(SamePicture(dialog.GetBitmap(), Expected([](LBitmap& p) { p.AddNoise(500, 0); })));
}

TEST_F(EffectDialogTest, EmbossDirectionComesFromTheList) {
    CPhotoEffect2Dlg dialog;
    Run(dialog, kEmboss, [&] {
        QWidget* list = Control(dialog, IDC_COMBO_SELECT);
        // Two steps down from the first entry reach index 2, and that index is the direction
        // Emboss is expected to get below.
        Key(list, Qt::Key_Down, 2);
        EXPECT_EQ(qobject_cast<QComboBox*>(list)->currentText().toStdString(), "3시");
        Type(Control(dialog, IDC_EDIT_VALUE), "30");
        PressEnter(dialog);
    });
    EXPECT_TRUE(SamePicture(dialog.GetBitmap(), Expected([](LBitmap& p) { p.Emboss(2, 300); })));
}

TEST_F(EffectDialogTest, RotationTypedInDegreesTimesTenAndSlidInTenths) {
    {
        CPhotoEffect3Dlg dialog;
        Run(dialog, 1, [&] {
            EXPECT_EQ(Text(dialog, IDC_EDIT_VALUE), "  0.00");
            Type(Control(dialog, IDC_EDIT_VALUE), "45");
            EXPECT_EQ(SliderPosition(dialog), 45);
            PressEnter(dialog);
        });
        EXPECT_TRUE(SamePicture(dialog.GetBitmap(), Expected([](LBitmap& p) { p.Rotate(450, 0, 0); })));
    }
    {
        CPhotoEffect3Dlg dialog;
        Run(dialog, 1, [&] {
            QWidget* slider = Control(dialog, IDC_SLIDER);
            ClickBar(slider, BarPart::PageRight, 4);
            // Four pages and fifty single steps add up to 450; with steps of 1 that means pages of
            // 100.
            ClickBar(slider, BarPart::LineRight, 50);
            EXPECT_EQ(Text(dialog, IDC_EDIT_VALUE), "450.00");
            PressEnter(dialog);
        });
        EXPECT_TRUE(SamePicture(dialog.GetBitmap(), Expected([](LBitmap& p) { p.Rotate(4500, 0, 0); })));
    }
}

TEST_F(EffectDialogTest, TurnWithoutResizeKeepsTheSizeAndFillsTheCorners) {
    auto scripted = std::make_unique<platform::ScriptedDialogs>();
    // The provider scope takes ownership of the script, so this plain pointer is kept for queueing
    // answers and is good only while the scope lives.
    platform::ScriptedDialogs* dialogs = scripted.get();
    platform::ScopedDialogProvider scope(std::move(scripted));
    // The red part sits in the lowest byte of a COLORREF, so 0x0000FF is full red.
    constexpr platform::COLORREF kRed = 0x0000FF;
    const struct {
        const char* name;
        bool pick;  // the colour button is used
        std::optional<platform::COLORREF> chosen;  // nothing: the colour dialog is cancelled
        bool resize;
        platform::COLORREF fill;
    } cases[] = {
        {"black until a colour is chosen", false, std::nullopt, false, 0},
        {"the chosen colour", true, kRed, false, kRed},
        {"a cancelled choice keeps black", true, std::nullopt, false, 0},
        {"resize grows the picture", false, std::nullopt, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPhotoEffect3Dlg dialog;
        // Queued before the run, because the colour dialog asks for its answer inside it, and only
        // when the button will be clicked, so that no answer is left over for the next case.
        if (c.pick) dialogs->QueueColorAnswer(c.chosen);
        Run(dialog, 1, [&] {
            if (c.pick) Click(Control(dialog, IDC_BUTTON_COLOR));
            if (c.resize) Click(Control(dialog, IDC_CHECK_RESIZE));
            Type(Control(dialog, IDC_EDIT_VALUE), "450");
            PressEnter(dialog);
        });
        const LBitmap expected = Expected([&](LBitmap& p) { p.Rotate(4500, c.resize ? imaging::kRotateResize : 0, c.fill); });
        EXPECT_TRUE(SamePicture(dialog.GetBitmap(), expected));
        // One comparison serves both kinds of case: without resize the width must stay 48, and
        // with it the width must differ.
        EXPECT_EQ(dialog.GetBitmap().GetWidth() == original.GetWidth(), !c.resize);
        const std::uint8_t* corner = dialog.GetBitmap().GetPixels().Row(0);
        // Pixels are stored blue, green, red, so the red byte has index 2. The turn leaves this
        // corner uncovered, and as source bytes run from 40 to 239, a 0 or 255 found here can only
        // be the fill.
        EXPECT_EQ(static_cast<int>(corner[2]), static_cast<int>(c.fill & 0xFF));  // red byte of the top-left corner
    }
}

TEST_F(EffectDialogTest, DialogWithoutSelectorEndsAtOnceWithZero) {
    CPhotoEffectDlg dialog;
    dialog.CopyBitmap(&source);
    // Called directly and with no action queued: a dialog that did open would have nobody to close
    // it.
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_TRUE(SamePicture(dialog.GetBitmap(), original));
}

}  // namespace
