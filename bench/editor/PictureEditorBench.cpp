// The picture editor on a 12-megapixel picture. First its instant effects
// (GrayScale, Invert, Flip, Reverse): the time from a click on the effect
// button (mouse events through the application's dispatch) to the working
// view repainted, beside the effect alone and the undo write alone on the
// same picture. The three are taken in turn within each round, so a busy
// machine slows all three alike; each figure is the median over the rounds,
// and the ratio is the median of the per-round ratios. Then the nine dialog
// effects: slider steps and a one-second drag in the effect dialog, beside
// the same applications alone (EffectDialogBench.cpp).
//
//   bench_picture_editor [ROUNDS [FOLDER]]
//
// ROUNDS defaults to 9; the install root (with its Undo folder) is made in
// FOLDER (default: the temporary folder), so the undo files can be put on
// the disk a user's install root would be on. The effect dialogs' skin pack
// is taken from the folder of this program. One thread for the page; the
// effects and the dialogs' preview worker use both cores as they do in the
// program.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../SyntheticPicture.h"
#include "EditorBenchInput.h"
#include "EffectDialogBench.h"
#include "editor/pictureeditor/CPictureEditorDlg.h"
#include "editor/pictureeditor/CUndoFiles.h"
#include "editor/pictureeditor/PictureEditorTemplate.h"
#include "imaging/ErrorCodes.h"
#include "imaging/view/LBitmapWindow.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"
#include "platform/core/Window.h"
#include "toolkit/InstallFolders.h"

namespace {

using editorbench::Click;
using editorbench::Median;
using editorbench::Ms;

struct Effect {
    const char* name;
    int id;
    std::function<void(imaging::LBitmap&)> alone;
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home(argc > 2 ? QString::fromLocal8Bit(argv[2]) + "/kivo-bench-XXXXXX" : QString());
    if (!home.isValid()) return 1;
    const std::string root = home.path().toStdString() + "/Kivo";
    for (const char* folder : {"/Bin", "/Pictures", "/Undo", "/Cctv"}) QDir().mkpath(QString::fromStdString(root + folder));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home.path().toStdString() + "/config"));
    if (!RecordInstallRoot(root)) return 1;
    // The effect dialogs read their skin pack from the install root's Bin.
    const QString pack = QCoreApplication::applicationDirPath() + "/PicFx.kvpack";
    if (!QFile::copy(pack, QString::fromStdString(root + "/Bin/PicFx.kvpack"))) {
        std::fprintf(stderr, "%s is missing\n", pack.toLocal8Bit().constData());
        return 1;
    }

    imaging::LBitmap photo;
    imaging::Pixels pixels = imaging::Pixels::Make(4000, 3000, 24);
    PaintSyntheticPicture(pixels.data.data(), pixels.width, pixels.height, static_cast<std::size_t>(pixels.stride));
    photo.SetPixels(std::move(pixels));
    const std::string path = root + "/Pictures/photo.bmp";
    if (photo.Save(path, imaging::kFileBmp, 24, 30) != imaging::kSuccess) return 1;

    static constexpr platform::DialogTemplate kMain{102, "KIVOEDIT", platform::RECT{0, 0, 470, 360}, platform::WS_POPUP, {}};
    platform::Dialog main(kMain);
    main.Create();
    main.MoveWindow(0, 0, 700, 540);
    main.ShowWindow(platform::SW_SHOW);
    CPictureEditorDlg page(nullptr, nullptr);
    page.Create(&main);
    page.ShowWindow(platform::SW_SHOW);
    page.EditPicture(path);
    if (!page.WorkingView()->IsAllocated()) return 1;
    QWidget* working = platform::Window::FromHandle(page.WorkingView()->GetBitmapWnd())->Widget();
    QWidget* undo = page.Button(editor::IDC_EDIT_UNDO).Widget();

    const Effect effects[] = {
        {"GrayScale", editor::IDC_EFFECT_GRAYSCALE, [](imaging::LBitmap& p) { p.GrayScale(8); }},
        {"Invert", editor::IDC_EFFECT_INVERT, [](imaging::LBitmap& p) { p.Invert(); }},
        {"Flip", editor::IDC_EFFECT_FLIP, [](imaging::LBitmap& p) { p.Flip(); }},
        {"Reverse", editor::IDC_EFFECT_REVERSE, [](imaging::LBitmap& p) { p.Reverse(); }},
    };
    std::printf("rounds=%d picture=4000x3000x24 undo_folder=%s\n", rounds, (root + "/Undo").c_str());
    std::printf("| effect | click to repainted, ms | effect alone, ms | undo write alone, ms | click / effect alone | click - effect - undo write, ms |\n");
    std::printf("|---|---|---|---|---|---|\n");
    CUndoFiles undoFiles;
    for (const Effect& effect : effects) {
        std::vector<double> clicks, alone, writes, ratios, rests;
        QWidget* button = page.Button(effect.id).Widget();
        for (int r = 0; r < rounds; ++r) {
            QElapsedTimer clock;
            clock.start();
            Click(button);
            working->repaint();
            const double click = Ms(clock);
            if (effect.id == editor::IDC_EFFECT_GRAYSCALE) Click(undo);  // back to colour for the next round

            imaging::LBitmap copy;
            copy.Copy(*page.WorkingView());
            clock.restart();
            effect.alone(copy);
            const double only = Ms(clock);

            clock.restart();
            const bool written = undoFiles.WriteScratch(*page.WorkingView()) && undoFiles.CommitScratch();
            const double write = Ms(clock);
            if (!written) return 1;

            clicks.push_back(click);
            alone.push_back(only);
            writes.push_back(write);
            ratios.push_back(click / only);
            rests.push_back(click - only - write);
        }
        std::printf("| %s | %.1f | %.1f | %.1f | %.2f | %.1f |\n", effect.name, Median(clicks), Median(alone),
                    Median(writes), Median(ratios), Median(rests));
    }
    std::fflush(stdout);
    return editorbench::BenchDialogEffects(page, main.Widget(), rounds) ? 0 : 1;
}
