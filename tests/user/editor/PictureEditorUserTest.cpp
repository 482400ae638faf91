// The picture editor page as a user meets it in the installed KivoEdit, on a
// screen of its own under openbox, with the real pointer and keyboard: a
// photo opened from the picture viewer, Invert, Brightness through its
// effect dialog, save; the saved file holds what the imaging layer makes of
// the same steps.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <optional>
#include <string>

#include "EditorSession.h"
#include "Poll.h"
#include "ScreenPixels.h"
#include "imaging/ErrorCodes.h"
#include "imaging/LBitmap.h"

namespace {

using namespace kivo::usertest;

// Page coordinates.
constexpr QRect kFirstSlot{350, 44, 64, 48};  // the picture viewer's first thumbnail
constexpr QRect kWorkingView{516, 53, 160, 120};
constexpr QPoint kInvert{358 + 75, 276 + 10};
constexpr QPoint kBrightness{358 + 75, 232 + 10};
constexpr QPoint kSave{546 + 28, 374 + 12};
// The brightness dialog's number box, in the dialog's own coordinates.
constexpr QPoint kNumberBox{187 + 21, 207 + 10};

// A photo-like picture: gradients in every channel, so that every effect shows.
imaging::LBitmap Photo() {
    imaging::Pixels pixels = imaging::Pixels::Make(320, 240, 24);
    for (int y = 0; y < 240; ++y) {
        std::uint8_t* row = pixels.Row(y);
        for (int x = 0; x < 320; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(x * 255 / 320);
            row[3 * x + 1] = static_cast<std::uint8_t>(y * 255 / 240);
            row[3 * x + 2] = static_cast<std::uint8_t>((x + y) * 255 / 560);
        }
    }
    imaging::LBitmap picture;
    picture.SetPixels(std::move(pixels));
    return picture;
}

bool SamePixels(const imaging::LBitmap& a, const imaging::LBitmap& b) {
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() && a.GetPixels().data == b.GetPixels().data;
}

TEST(PictureEditorUser, APhotoFromTheViewerInvertedBrightenedAndSavedHoldsTheImagingLayersResult) {
    EditorSession session;
    ASSERT_TRUE(session.Prepare());
    const std::string photo = session.Install().Path("Pictures/photo.jpg").toStdString();
    ASSERT_EQ(Photo().Save(photo, imaging::kFileJpeg, 24, 30), imaging::kSuccess);

    // What the imaging layer makes of the same steps: read, invert,
    // brightness 20 (200 on the effect's scale), write as the page writes.
    const std::string expectedFile = session.Install().Path("expected.jpg").toStdString();
    {
        imaging::LBitmap expected;
        ASSERT_EQ(expected.Load(photo), imaging::kSuccess);
        expected.Invert();
        expected.ChangeIntensity(200);
        ASSERT_EQ(expected.Save(expectedFile, imaging::kFileJpeg, 24, 30), imaging::kSuccess);
    }
    imaging::LBitmap expected;
    ASSERT_EQ(expected.Load(expectedFile), imaging::kSuccess);
    imaging::LBitmap original;
    ASSERT_EQ(original.Load(photo), imaging::kSuccess);

    ASSERT_TRUE(session.Launch());
    // The picture viewer page: a double click on the thumbnail hands the photo over.
    ASSERT_TRUE(Eventually([&] { return ColourCount(session.GrabPage(kFirstSlot)) > 20; })) << "no thumbnail";
    session.Input().DoubleClick(session.PageAt(kFirstSlot.center().x(), kFirstSlot.center().y()));
    ASSERT_TRUE(Eventually([&] { return ColourCount(session.GrabPage(kWorkingView)) > 20; }))
        << "the picture editor does not show the photo";
    session.Desktop().Snapshot("pictureeditor-opened");

    const QImage opened = session.GrabPage(kWorkingView);
    session.Input().Click(session.PageAt(kInvert.x(), kInvert.y()));
    ASSERT_TRUE(Eventually([&] { return DifferentPixels(session.GrabPage(kWorkingView), opened) > 5000; }))
        << "Invert did not change the working view";

    const QImage inverted = session.GrabPage(kWorkingView);
    session.Input().Click(session.PageAt(kBrightness.x(), kBrightness.y()));
    std::optional<ScreenWindow> dialog;
    ASSERT_TRUE(Eventually([&] {
        const auto others = session.OtherWindows();
        if (!others.empty()) dialog = others.front();
        return dialog.has_value();
    })) << "the brightness dialog did not open";
    session.Desktop().Snapshot("pictureeditor-dialog");
    session.Input().Click(dialog->rect.topLeft() + kNumberBox);
    session.Input().Key("ctrl+a");
    session.Input().Type("20");
    session.Input().Key("Return");
    ASSERT_TRUE(Eventually([&] { return session.OtherWindows().empty(); })) << "the dialog did not close";
    ASSERT_TRUE(Eventually([&] { return DifferentPixels(session.GrabPage(kWorkingView), inverted) > 5000; }))
        << "Brightness did not change the working view";

    session.Input().Click(session.PageAt(kSave.x(), kSave.y()));
    imaging::LBitmap saved;
    EXPECT_TRUE(Eventually([&] {
        return saved.Load(photo) == imaging::kSuccess && !SamePixels(saved, original);
    })) << "the photo was not saved";
    session.Desktop().Snapshot("pictureeditor-saved");
    EXPECT_TRUE(SamePixels(saved, expected)) << "the saved file differs from the imaging layer's result";
    EXPECT_FALSE(QDir(session.Install().Path("Pictures")).exists("photo.jpg.jpg"));
}

}  // namespace
