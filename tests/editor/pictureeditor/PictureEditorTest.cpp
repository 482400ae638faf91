// The picture editor page driven as a user drives it: opening pictures from
// the tree, the hand-over and the file dialog; the effect buttons with their
// looks, the grey rule and the effect dialogs; undo and redo; saving.
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "PictureEditorFixture.h"
#include "editor/pictureeditor/PictureEditorTemplate.h"
#include "imaging/ErrorCodes.h"
#include "imaging/view/LBitmapWindow.h"

using namespace platform;
using namespace editor;

namespace {

using PictureEditorTest = PictureEditorFixture;

// Builds the expected result by applying the imaging call to a copy, so picture stays as it was
// and can serve for further comparisons. The tests hold the page's working view against this,
// which ties each button to one imaging call and its arguments.
imaging::Pixels Changed(const imaging::LBitmap& picture, const std::function<void(imaging::LBitmap&)>& change) {
    imaging::LBitmap copy;
    copy.Copy(picture);
    change(copy);
    return copy.GetPixels();
}

std::vector<std::string> RootTexts(TreeCtrl& tree) {
    std::vector<std::string> texts;
    // Only the siblings of the first root are visited, so folders and files below the roots do not
    // appear in the list.
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
        texts.push_back(tree.GetItemText(item));
    return texts;
}

TEST_F(PictureEditorTest, ControlsSitAtTheirPlacesAndTheTreeHasTheTwoRoots) {
    OpenPage();
    struct Place {
        int id, x, y;
    };
    const Place places[] = {
        {IDC_EDIT_OPEN, 269, 12},         {IDC_EDIT_SAVE, 546, 374},        {IDC_EDIT_SAVE_AS, 608, 374},
        {IDC_EDIT_UNDO, 354, 374},        {IDC_EFFECT_GRAYSCALE, 358, 210}, {IDC_EFFECT_BRIGHTNESS, 358, 232},
        {IDC_EFFECT_CONTRAST, 358, 254},  {IDC_EFFECT_INVERT, 358, 276},    {IDC_EFFECT_HUE, 358, 298},
        {IDC_EFFECT_MOSAIC, 358, 320},    {IDC_EFFECT_EMBOSS, 358, 342},    {IDC_EFFECT_NOISE, 514, 210},
        {IDC_EFFECT_SHARPEN, 514, 232},   {IDC_EFFECT_AVERAGE, 514, 254},   {IDC_EFFECT_FLIP, 514, 276},
        {IDC_EFFECT_REVERSE, 514, 298},   {IDC_EFFECT_ROTATE, 514, 320},
    };
    // One effect button gives the size that all the others must share, so no number for it is
    // written here.
    const QSize grayScale = m_page->Button(IDC_EFFECT_GRAYSCALE).Widget()->size();
    for (const Place& place : places) {
        const QWidget* button = m_page->Button(place.id).Widget();
        ASSERT_NE(button, nullptr) << place.id;
        EXPECT_EQ(button->pos(), QPoint(place.x, place.y)) << place.id;
        // This picks out the effect buttons as long as their ids start at IDC_EFFECT_GRAYSCALE and
        // the editing commands are numbered below it.
        if (place.id >= IDC_EFFECT_GRAYSCALE) {
            EXPECT_EQ(button->size(), grayScale) << place.id;
        }
    }
    EXPECT_EQ(m_page->Button(IDC_EDIT_UNDO).Widget()->size(), QSize(64, 24));
    EXPECT_EQ(m_page->Tree().Widget()->geometry(), QRect(18, 34, 309, 472));
    EXPECT_EQ(ViewWidget(m_page->StoredView())->geometry(), QRect(350, 53, 160, 120));
    EXPECT_EQ(ViewWidget(m_page->WorkingView())->geometry(), QRect(516, 53, 160, 120));

    // The second root is spelled CCTV when the page opens and Cctv, like the folder on disk, once
    // the folders are read again. Both spellings are pinned here.
    EXPECT_EQ(RootTexts(m_page->Tree()), (std::vector<std::string>{"Pictures", "CCTV"}));
    m_page->RereadFolders();
    EXPECT_EQ(RootTexts(m_page->Tree()), (std::vector<std::string>{"Pictures", "Cctv"}));
}

TEST_F(PictureEditorTest, OpeningFromTheTreeFillsBothViewsAndWhatCannotBeReadChangesNothing) {
    const imaging::LBitmap a = Picture(1), b = Picture(2);
    Write(a, Pictures() + "/a.bmp", imaging::kFileBmp);
    Write(b, Pictures() + "/b.bmp", imaging::kFileBmp);
    QDir().mkpath(QString::fromStdString(Pictures() + "/Trip"));
    // The extension promises a picture and the content is plain text, so the failure comes from
    // decoding and not from the file's name.
    m_env.WriteFile(Pictures() + "/broken.jpg", "not a picture");
    OpenPage();

    ClickTreeItem("/Pictures/a.bmp");
    EXPECT_TRUE(SamePixels(Stored(), a.GetPixels()));
    EXPECT_TRUE(SamePixels(Working(), a.GetPixels()));
    EXPECT_EQ(m_page->CurrentPath(), Pictures() + "/a.bmp");
    EXPECT_EQ(m_page->PathLabel().GetWindowText(), Pictures() + "/a.bmp");
    // An effect is applied before the failing attempts, so that the checks after them also cover
    // the changed working picture, the button's look and the undo step.
    ClickButton(IDC_EFFECT_INVERT);
    const imaging::Pixels inverted = Changed(a, [](imaging::LBitmap& p) { p.Invert(); });
    ASSERT_TRUE(SamePixels(Working(), inverted));

    // A file that is not a picture, a folder, a hand-over of a missing file: nothing changes.
    for (const char* item : {"/Pictures/broken.jpg", "/Pictures/Trip", "/Pictures"}) ClickTreeItem(item);
    // A hand-over goes straight to the page by path, without the tree, so it can name a file that
    // does not exist.
    HandOver(Pictures() + "/missing.jpg");
    HandOver(Pictures() + "/broken.jpg");
    EXPECT_TRUE(SamePixels(Stored(), a.GetPixels()));
    // The working view must still hold the inverted picture: reloading a.bmp would give the right
    // path but lose the change.
    EXPECT_TRUE(SamePixels(Working(), inverted));
    EXPECT_EQ(m_page->CurrentPath(), Pictures() + "/a.bmp");
    EXPECT_EQ(m_page->PathLabel().GetWindowText(), Pictures() + "/a.bmp");
    EXPECT_TRUE(m_page->ShowsApplied(IDC_EFFECT_INVERT));
    EXPECT_TRUE(m_page->Effects().UndoAvailable());

    // A double click on the stored view throws the changes away.
    DoubleClickStoredView();
    // The stored view still holds the picture as it was opened, and the double click copies that
    // state back to the working view.
    EXPECT_TRUE(SamePixels(Working(), a.GetPixels()));
    EXPECT_FALSE(m_page->ShowsApplied(IDC_EFFECT_INVERT));
    // The undo step goes too, so the discarded inversion cannot be brought back with the undo
    // button.
    EXPECT_FALSE(m_page->Effects().UndoAvailable());

    // The picture viewer's hand-over opens the picture in both views.
    HandOver(Pictures() + "/b.bmp");
    // Opening another picture replaces the stored view as well, which no effect does.
    EXPECT_TRUE(SamePixels(Stored(), b.GetPixels()));
    EXPECT_TRUE(SamePixels(Working(), b.GetPixels()));
    EXPECT_EQ(m_page->PathLabel().GetWindowText(), Pictures() + "/b.bmp");
    // All the failed attempts above were silent.
    EXPECT_EQ(MessageBoxes(), 0u);
}

TEST_F(PictureEditorTest, TheOpenCommandAsksForAFileAndKeepsThePageWhenItCannotBeRead) {
    const imaging::LBitmap a = Picture(3);
    Write(a, Pictures() + "/a.jpg", imaging::kFileJpeg);
    // The dialog's filter offers *.avi, so a user can pick such a file although the page cannot
    // open it as a picture.
    m_env.WriteFile(Pictures() + "/clip.avi", "RIFF....AVI ");
    OpenPage();

    m_dialogs->QueueFileAnswer(FileDialogResult{});  // cancelled
    // The answers are used in the order they were queued, one for each click: the cancel, then the
    // clip, then the picture.
    m_dialogs->QueueFileAnswer(Pictures() + "/clip.avi", 2);
    m_dialogs->QueueFileAnswer(Pictures() + "/a.jpg", 5);
    ClickButton(IDC_EDIT_OPEN);
    ClickButton(IDC_EDIT_OPEN);
    // Neither the cancelled dialog nor the clip may leave anything in the views. This is read
    // after two clicks, before the third one opens a picture.
    EXPECT_FALSE(m_page->WorkingView()->IsAllocated());
    EXPECT_TRUE(m_page->CurrentPath().empty());
    ClickButton(IDC_EDIT_OPEN);
    EXPECT_EQ(m_page->CurrentPath(), Pictures() + "/a.jpg");
    imaging::LBitmap decoded;
    // JPEG does not keep the exact pixels, so the views are compared with the file decoded again
    // and not with the picture that was written.
    ASSERT_EQ(decoded.Load(Pictures() + "/a.jpg"), imaging::kSuccess);
    EXPECT_TRUE(SamePixels(Working(), decoded.GetPixels()));
    EXPECT_TRUE(SamePixels(Stored(), decoded.GetPixels()));

    const std::vector<DialogCall> calls = m_dialogs->Calls();
    ASSERT_EQ(calls.size(), 3u);
    // The first request is examined, made while no picture was open, so the folder and the empty
    // name are the page's defaults.
    const FileDialogRequest& request = calls[0].request;
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.title, "Get Picture File");
    EXPECT_EQ(request.initialDir, Pictures());
    EXPECT_TRUE(request.fileName.empty());
    EXPECT_EQ(request.flags, OFN_PATHMUSTEXIST);
    EXPECT_EQ(request.filter,
              "All(*.*)|*.*|Microsoft AVI|*.avi|MPEG-1 File|*.mpg;*.m1v|Bitmap File|*.bmp|JPEG File|*.jpg||");
    EXPECT_FALSE(m_dialogs->HadUnexpectedCall());
}

TEST_F(PictureEditorTest, AGreyPictureTakesOnlyInvertFlipAndReverseUntilUndoneToColour) {
    const imaging::LBitmap a = Picture(4);
    Write(a, Pictures() + "/a.bmp", imaging::kFileBmp);
    OpenPage();
    HandOver(Pictures() + "/a.bmp");

    ClickButton(IDC_EFFECT_GRAYSCALE);
    // The argument 8 makes an 8-bit picture, and SamePixels compares the bit depth too, so grey
    // values in a 24-bit picture would not pass.
    const imaging::Pixels grey = Changed(a, [](imaging::LBitmap& p) { p.GrayScale(8); });
    ASSERT_TRUE(SamePixels(Working(), grey));
    EXPECT_TRUE(m_page->ShowsApplied(IDC_EFFECT_GRAYSCALE));
    for (const int ignored : {IDC_EFFECT_BRIGHTNESS, IDC_EFFECT_ROTATE, IDC_EFFECT_NOISE, IDC_EFFECT_GRAYSCALE}) {
        // The driver would cancel a dialog that opened against the rule, so the click could return
        // and the test fail at Seen() instead of hanging.
        const EffectDialogDriver driver(CancelDialog);
        ClickButton(ignored);
        QCoreApplication::processEvents();
        EXPECT_FALSE(driver.Seen()) << ignored;
        // GrayScale is left out because its button already shows the applied look from the first
        // click. The other three must not gain it.
        EXPECT_FALSE(ignored != IDC_EFFECT_GRAYSCALE && m_page->ShowsApplied(ignored)) << ignored;
    }
    EXPECT_TRUE(SamePixels(Working(), grey));

    // Invert, Flip and Reverse still work, and the picture stays 8-bit grey, also after an undo.
    ClickButton(IDC_EFFECT_INVERT);
    ClickButton(IDC_EFFECT_FLIP);
    ClickButton(IDC_EFFECT_REVERSE);
    // This is the state one step before the last, without the Reverse. It is what the undo below
    // must bring back.
    const imaging::Pixels invertedFlipped = Changed(a, [](imaging::LBitmap& p) {
        p.GrayScale(8);
        p.Invert();
        p.Flip();
    });
    EXPECT_TRUE(SamePixels(Working(), Changed(a, [](imaging::LBitmap& p) {
        p.GrayScale(8);
        p.Invert();
        p.Flip();
        p.Reverse();
    })));
    // The looks add up: each applied effect keeps its own, whatever was applied after it.
    for (const int id : {IDC_EFFECT_INVERT, IDC_EFFECT_FLIP, IDC_EFFECT_REVERSE}) EXPECT_TRUE(m_page->ShowsApplied(id));
    ClickButton(IDC_EDIT_UNDO);
    EXPECT_TRUE(SamePixels(Working(), invertedFlipped));
    // Only the look of the undone effect goes out, in step with the picture.
    EXPECT_FALSE(m_page->ShowsApplied(IDC_EFFECT_REVERSE));
    {
        const EffectDialogDriver driver(CancelDialog);
        ClickButton(IDC_EFFECT_CONTRAST);
        QCoreApplication::processEvents();
        // The grey rule has to follow the picture that undo restored. That picture is still 8-bit,
        // as only Reverse was taken back.
        EXPECT_FALSE(driver.Seen()) << "the restored picture is still grey";
    }

    // Throw the changes away; GrayScale, undo to colour, redo to grey, undo to colour again.
    DoubleClickStoredView();
    // Starting from the colour picture, the step kept by undo is now the one before GrayScale.
    ClickButton(IDC_EFFECT_GRAYSCALE);
    ClickButton(IDC_EDIT_UNDO);
    EXPECT_TRUE(SamePixels(Working(), a.GetPixels()));
    EXPECT_FALSE(m_page->ShowsApplied(IDC_EFFECT_GRAYSCALE));
    // There is a single step, and undo swaps it with the current picture. So the second click goes
    // forward to grey again and the third returns to colour.
    ClickButton(IDC_EDIT_UNDO);
    EXPECT_TRUE(SamePixels(Working(), grey));
    EXPECT_TRUE(m_page->ShowsApplied(IDC_EFFECT_GRAYSCALE));
    ClickButton(IDC_EDIT_UNDO);
    EXPECT_TRUE(SamePixels(Working(), a.GetPixels()));
    {
        // Brightness was refused while the picture was grey. That its dialog opens now shows that
        // the rule was lifted together with the undo.
        const EffectDialogDriver driver([](QWidget* dialog) { TypeAndApply(dialog, "20"); });
        ClickButton(IDC_EFFECT_BRIGHTNESS);
        EXPECT_TRUE(driver.Seen());
    }
    // The number typed is passed on times ten: 20 becomes 200.
    EXPECT_TRUE(SamePixels(Working(), Changed(a, [](imaging::LBitmap& p) { p.ChangeIntensity(200); })));
    EXPECT_TRUE(m_page->ShowsApplied(IDC_EFFECT_BRIGHTNESS));
}

TEST_F(PictureEditorTest, FlipUndoInvertUndoReturnsToTheStateBeforeInvert) {
    const imaging::LBitmap a = Picture(5);
    Write(a, Pictures() + "/a.bmp", imaging::kFileBmp);
    OpenPage();
    HandOver(Pictures() + "/a.bmp");

    // Without an applied effect the button must do nothing, not even swap in an empty picture.
    ClickButton(IDC_EDIT_UNDO);  // nothing to undo yet
    EXPECT_TRUE(SamePixels(Working(), a.GetPixels()));
    ClickButton(IDC_EFFECT_FLIP);
    const imaging::Pixels flipped = Changed(a, [](imaging::LBitmap& p) { p.Flip(); });
    EXPECT_TRUE(SamePixels(Working(), flipped));
    EXPECT_TRUE(m_page->ShowsApplied(IDC_EFFECT_FLIP));
    ClickButton(IDC_EDIT_UNDO);
    EXPECT_TRUE(SamePixels(Working(), a.GetPixels()));
    EXPECT_FALSE(m_page->ShowsApplied(IDC_EFFECT_FLIP));
    // After the undo the kept step is the flipped picture. Invert has to replace it with the
    // picture it starts from, which is the original.
    ClickButton(IDC_EFFECT_INVERT);
    EXPECT_TRUE(SamePixels(Working(), Changed(a, [](imaging::LBitmap& p) { p.Invert(); })));
    EXPECT_TRUE(m_page->ShowsApplied(IDC_EFFECT_INVERT));
    ClickButton(IDC_EDIT_UNDO);
    // If Invert had left the old step in place, this undo would show the flipped picture instead
    // of the original.
    EXPECT_TRUE(SamePixels(Working(), a.GetPixels()));
    EXPECT_FALSE(m_page->ShowsApplied(IDC_EFFECT_INVERT));
    // The looks are restored with the picture, so Flip's must not come back either.
    EXPECT_FALSE(m_page->ShowsApplied(IDC_EFFECT_FLIP));
    // Pressed again, undo redoes Invert; the stored view never changes.
    ClickButton(IDC_EDIT_UNDO);
    // The redo brings back the inverted picture alone, without any trace of the earlier flip.
    EXPECT_TRUE(SamePixels(Working(), Changed(a, [](imaging::LBitmap& p) { p.Invert(); })));
    EXPECT_TRUE(m_page->ShowsApplied(IDC_EFFECT_INVERT));
    EXPECT_TRUE(SamePixels(Stored(), a.GetPixels()));
    EXPECT_EQ(MessageBoxes(), 0u);
}

TEST_F(PictureEditorTest, ADialogEffectCountsItsApplicationsAndACancelChangesNothing) {
    const imaging::LBitmap a = Picture(6);
    Write(a, Pictures() + "/a.bmp", imaging::kFileBmp);
    OpenPage();
    HandOver(Pictures() + "/a.bmp");

    // The driver is made before the click and lives until Seen() has been read. ClickButton comes
    // back only after act has closed the dialog, so the result can be checked straight away.
    const auto run = [&](int id, const std::function<void(QWidget*)>& act) {
        const EffectDialogDriver driver(act);
        ClickButton(id);
        EXPECT_TRUE(driver.Seen()) << id;
    };
    run(IDC_EFFECT_HUE, [](QWidget* dialog) { TypeAndApply(dialog, "90"); });
    // Hue takes the typed number as it is, unlike the brightness, where 20 stands for 200.
    const imaging::Pixels hued = Changed(a, [](imaging::LBitmap& p) { p.ChangeHue(90); });
    EXPECT_TRUE(SamePixels(Working(), hued));
    // Value() holds how many times the effect is applied to the current picture, and the button
    // shows the applied look while it is above zero.
    EXPECT_EQ(m_page->Effects().Value(EffectIndexOf(IDC_EFFECT_HUE)), 1);
    EXPECT_TRUE(m_page->ShowsApplied(IDC_EFFECT_HUE));

    // The cancel comes after an applied effect on purpose, as only then is there a picture, a
    // count and an undo step it could disturb.
    run(IDC_EFFECT_MOSAIC, CancelDialog);
    EXPECT_TRUE(SamePixels(Working(), hued));
    EXPECT_FALSE(m_page->ShowsApplied(IDC_EFFECT_MOSAIC));
    // The cancelled dialog left the undo step alone: undo goes back before Hue.
    ClickButton(IDC_EDIT_UNDO);
    // Had the cancelled Mosaic stored a step of its own, this undo would give the picture with
    // Hue, not the original.
    EXPECT_TRUE(SamePixels(Working(), a.GetPixels()));
    EXPECT_FALSE(m_page->ShowsApplied(IDC_EFFECT_HUE));
    ClickButton(IDC_EDIT_UNDO);
    // The redo restores the picture, and the look with it.
    EXPECT_TRUE(SamePixels(Working(), hued));
    EXPECT_TRUE(m_page->ShowsApplied(IDC_EFFECT_HUE));

    // Twice applied, once undone: still applied.
    run(IDC_EFFECT_HUE, [](QWidget* dialog) { TypeAndApply(dialog, "-30"); });
    ClickButton(IDC_EDIT_UNDO);
    EXPECT_TRUE(SamePixels(Working(), hued));
    // The count went from 1 to 2 with the second Hue and is back at 1. A plain on and off flag
    // would have been cleared by the undo.
    EXPECT_EQ(m_page->Effects().Value(EffectIndexOf(IDC_EFFECT_HUE)), 1);
    EXPECT_TRUE(m_page->ShowsApplied(IDC_EFFECT_HUE));
}

TEST_F(PictureEditorTest, EachDialogEffectButtonOpensItsDialogWithItsSelector) {
    const imaging::LBitmap a = Picture(12);
    Write(a, Pictures() + "/a.bmp", imaging::kFileBmp);
    OpenPage();
    using Change = std::function<void(imaging::LBitmap&)>;
    // One row for each effect that opens a dialog. Rows with an expected change prove the effect
    // and its scale, and rows without one only that something was applied.
    struct Case {
        int id;
        const char* typed;  // nullptr: Enter on what the dialog opens with
        Change expected;    // null: only that the picture changed
        bool withList;      // the noise and emboss dialog
    };
    // Brightness, contrast, sharpen and rotate pass on ten times the typed number, so -30 becomes
    // -300 and 450 becomes 4500. Hue, mosaic and average take it unchanged.
    const Case cases[] = {
        {IDC_EFFECT_BRIGHTNESS, "20", [](imaging::LBitmap& p) { p.ChangeIntensity(200); }, false},
        {IDC_EFFECT_CONTRAST, "-30", [](imaging::LBitmap& p) { p.ChangeContrast(-300); }, false},
        {IDC_EFFECT_HUE, "120", [](imaging::LBitmap& p) { p.ChangeHue(120); }, false},
        {IDC_EFFECT_MOSAIC, "6", [](imaging::LBitmap& p) { p.Mosaic(6); }, false},
        {IDC_EFFECT_SHARPEN, "40", [](imaging::LBitmap& p) { p.Sharpen(400); }, false},
        {IDC_EFFECT_AVERAGE, "5", [](imaging::LBitmap& p) { p.AverageFilter(5); }, false},
        {IDC_EFFECT_ROTATE, "450", [](imaging::LBitmap& p) { p.Rotate(4500, 0, 0); }, false},
        {IDC_EFFECT_EMBOSS, nullptr, nullptr, true},
        {IDC_EFFECT_NOISE, nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Handing the picture over again starts each round from the original with no effect
        // applied. Otherwise the changes would pile up and the comparisons with a would fail.
        HandOver(Pictures() + "/a.bmp");
        bool withList = false;
        // The lambda refers to withList and c, which both outlive the driver within this round.
        const EffectDialogDriver driver([&](QWidget* dialog) {
            // The list is looked for while the dialog is open, since its widgets may be gone once
            // the click returns.
            withList = dialog->findChild<QComboBox*>() != nullptr;
            if (c.typed) {
                TypeAndApply(dialog, c.typed);
            } else {
                // The line edit is certain to exist, as the driver only picks windows that have
                // one.
                QTest::keyClick(dialog->findChild<QLineEdit*>(), Qt::Key_Return);
            }
        });
        ClickButton(c.id);
        // Without a dialog the checks below would have nothing to judge, so the test ends here.
        ASSERT_TRUE(driver.Seen());
        EXPECT_EQ(withList, c.withList);
        if (c.expected) {
            EXPECT_TRUE(SamePixels(Working(), Changed(a, c.expected)));
        } else {
            // These two dialogs are accepted with their opening values, which the test does not
            // know, so it can only ask that the picture is no longer the original.
            EXPECT_FALSE(SamePixels(Working(), a.GetPixels()));
        }
        EXPECT_TRUE(m_page->ShowsApplied(c.id));
        // The count is 1 because each round began afresh and its dialog was applied once.
        EXPECT_EQ(m_page->Effects().Value(EffectIndexOf(c.id)), 1);
    }
}

}  // namespace
