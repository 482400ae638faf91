// PicFxScreenshots OUT_FOLDER: shows each effect dialog over a plain desktop
// with a made-up photo, a value typed in, and writes picfx-effect.png,
// picfx-effect2.png and picfx-effect3.png. Run under a virtual display
// (effects/screenshots/screenshot.sh).
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "effects/CPhotoEffect2Dlg.h"
#include "effects/CPhotoEffect3Dlg.h"
#include "effects/CPhotoEffectDlg.h"
#include "effects/EffectIds.h"
#include "platform/core/ScreenShot.h"

namespace {

// Sky, sun and hills: enough colour and edges for every effect to show.
imaging::LBitmap DemoPicture(int width, int height) {
    imaging::Pixels pixels = imaging::Pixels::Make(width, height, 24);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = pixels.Row(y);
        for (int x = 0; x < width; ++x) {
            const double hill = height * (0.62 + 0.08 * std::sin(x * 0.015));
            const double sun = std::hypot(x - width * 0.72, y - height * 0.28);
            const int t = y * 100 / height;  // 0 at the top, 100 at the bottom
            int b = 240 - t, g = 170 + t / 2, r = 90 + t;
            if (sun < height * 0.12) b = 60, g = 210, r = 250;
            if (y > hill) b = 40 + (x % 37), g = 110 + (y % 60), r = 50 + t / 2;
            row[x * 3] = static_cast<std::uint8_t>(b);
            row[x * 3 + 1] = static_cast<std::uint8_t>(g);
            row[x * 3 + 2] = static_cast<std::uint8_t>(r);
        }
    }
    imaging::LBitmap picture;
    picture.SetPixels(std::move(pixels));
    return picture;
}

// Runs the event loop until done() holds or ms pass.
template <typename Done>
bool RunUntil(Done done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QApplication::processEvents();
        QThread::msleep(10);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: PicFxScreenshots OUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    imaging::LBitmap picture = DemoPicture(1280, 960);
    platform::ScreenShotDesktop desktop;

    struct Shot {
        std::unique_ptr<CEffectBaseDlg> dialog;
        int selector;
        int box;
        const char* typed;
        const char* file;
    } shots[] = {
        {std::make_unique<CPhotoEffectDlg>(), 256, IDC_EDIT_VALUE1, "48", "picfx-effect.png"},
        {std::make_unique<CPhotoEffect2Dlg>(), 1, IDC_EDIT_VALUE, "", "picfx-effect2.png"},
        {std::make_unique<CPhotoEffect3Dlg>(), 1, IDC_EDIT_VALUE, "150", "picfx-effect3.png"},
    };
    int failures = 0;
    for (Shot& shot : shots) {
        CEffectBaseDlg& dialog = *shot.dialog;
        dialog.m_nEffectType = shot.selector;
        dialog.CopyBitmap(&picture);
        if (!dialog.Create()) return 1;
        dialog.MoveWindow(120, 60, dialog.GetWindowRect().Width(), dialog.GetWindowRect().Height());
        if (*shot.typed) dialog.GetDlgItem(shot.box)->SetWindowText(shot.typed);
        const bool shown = RunUntil([&] { return platform::IsOnScreen(dialog) && desktop.IsOnScreen(); }, 10000);
        RunUntil([] { return false; }, 700);  // the preview's picture arrives from the worker
        const std::string file = folder + "/" + shot.file;
        if (!shown || !platform::SaveScreenShot(file, desktop, {&dialog})) {
            std::fprintf(stderr, "PicFxScreenshots: no screenshot %s\n", file.c_str());
            ++failures;
        }
        dialog.DestroyWindow();
        QApplication::processEvents();
    }
    return failures == 0 ? 0 : 1;
}
