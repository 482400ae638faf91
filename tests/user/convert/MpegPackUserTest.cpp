// MpegPack as a user meets it: installed, on a screen of its own under
// openbox, started on a recording, its start button clicked with the real
// pointer; the progress bar fills, the completion box comes up and the MPEG
// file is there.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "Poll.h"
#include "SyntheticAvi.h"
#include "KivoInstall.h"
#include "UserInput.h"
#include "VirtualDesktop.h"

namespace {

using namespace kivo::usertest;

constexpr const char* kCaption = "MPEG 압축";
constexpr QPoint kConvert{122 + 29, 144 + 9};  // the middle of the start button
constexpr QRect kProgress{90, 104, 196, 12};

TEST(MpegPackUser, StartedOnARecordingItConvertsWithProgressUntilTheFileIsThere) {
    VirtualDesktop desktop;
    ASSERT_TRUE(desktop.Start());
    KivoInstall install;
    ASSERT_TRUE(install.Prepare(desktop.Environment(QProcessEnvironment::systemEnvironment())));
    UserInput input(install.Environment());

    // Long enough that the progress can be seen before the end.
    const QString avi = install.Path("Movie/Capture.avi");
    encoder::test::AviRecipe recipe;
    recipe.width = 640;
    recipe.height = 480;
    recipe.frames = 600;
    ASSERT_TRUE(encoder::test::MakeAvi(avi.toStdString(), recipe));

    // As the viewer starts it, with no window to tell at the end (handle 0).
    auto pack = install.Start("MpegPack", {avi, "0"});
    std::optional<ScreenWindow> window;
    ASSERT_TRUE(Eventually([&] { return (window = desktop.WindowNamed(kCaption, pack->Pid())).has_value(); }));
    const QImage emptyBar = desktop.Grab(kProgress.translated(window->rect.topLeft()));
    desktop.Snapshot("start");

    input.Click(window->rect.topLeft() + kConvert);
    // The bar fills while the conversion runs: some of it differs from the empty bar.
    EXPECT_TRUE(Eventually([&] {
        const QImage bar = desktop.Grab(kProgress.translated(window->rect.topLeft()));
        return bar != emptyBar;
    })) << "the progress bar did not move";
    desktop.Snapshot("progress");

    // Done: a second window of the program (the completion box) and the file.
    EXPECT_TRUE(Eventually(
        [&] {
            int windows = 0;
            for (const auto& w : desktop.Windows(pack->Pid())) windows += !w.overrideRedirect;
            return windows >= 2;
        },
        120000))
        << "no completion box";
    desktop.Snapshot("done");
    const QFileInfo mpeg(install.Path("Movie/Capture.mpg"));
    EXPECT_TRUE(mpeg.exists());
    EXPECT_GT(mpeg.size(), 10000);
    // The completion box's OK ends the conversion; the program waits for Exit.
    input.Key("Return");
    EXPECT_TRUE(pack->Running());
}

}  // namespace
