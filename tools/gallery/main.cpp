// KivoGallery: a small tour of the toolkit's skinned windows, buttons and
// scroll bars on the Gallery skin.
//
//   KivoGallery                       runs the gallery
//   KivoGallery --screenshot FILE     shows both windows, writes a PNG of the
//                                     screen to FILE and exits (for Xvfb)
#include <QApplication>
#include <QEvent>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "CGalleryDlg.h"
#include "GalleryResources.h"
#include "GallerySkin.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoLook.h"
#include "toolkit/ScreenshotRun.h"

namespace {

constexpr int kExitUsage = 2;

struct Options {
    std::optional<std::string> screenshot;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                std::fprintf(stderr, "KivoGallery: --screenshot needs the name of the PNG file to write\n");
                return std::nullopt;
            }
            options.screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "KivoGallery: unexpected argument \"%s\"\nusage: KivoGallery [--screenshot FILE]\n",
                         argv[i]);
            return std::nullopt;
        }
    }
    return options;
}

// The main window goes left on an 800 x 500 screen, leaving room for the
// popup on its right; both must be on the screen, and are taken at once.
CScreenshotRun::Plan ScreenshotPlan(CGalleryDlg& dialog) {
    CScreenshotRun::Plan plan;
    plan.program = "KivoGallery";
    plan.awaited = "the windows";
    plan.maxPolls = 500;
    plan.arrange = [&dialog] {
        dialog.SetWindowPos(40, 100, 0, 0, platform::SWP_NOSIZE | platform::SWP_NOZORDER);
        dialog.OpenPhotoInfo();
    };
    plan.windows = [&dialog] { return std::vector<const platform::Window*>{&dialog, dialog.PhotoInfo()}; };
    return plan;
}

int Run(const platform::ResourcePack* skin, const Options& options) {
    CGalleryDlg dialog(skin);
    std::unique_ptr<CScreenshotRun> screenshot;
    if (options.screenshot) {
        screenshot = std::make_unique<CScreenshotRun>(dialog, *options.screenshot, ScreenshotPlan(dialog));
        screenshot->Start();
    }
    if (dialog.DoModal() < 0) {
        std::fprintf(stderr, "KivoGallery: cannot make the main window\n");
        return 1;
    }
    return screenshot && !screenshot->Succeeded() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);  // takes Qt's own options out of argv
    ApplyKivoLook(app);
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) return kExitUsage;

    platform::ResourceModule skin = LoadGallerySkin(QCoreApplication::applicationDirPath().toStdString());
    if (!skin) {
        std::fprintf(stderr, "KivoGallery: no usable %s in %s or beside the program\n", kGallerySkinFile,
                     GetBinFolder().c_str());
        return 1;
    }
    const int result = Run(skin.get(), *options);
    // The windows are deleted on the event loop; nothing runs it after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::FreeLibrary(skin);
    return result;
}
