// KivoView: the camera viewer.
//
//   KivoView                       runs the viewer (a second start brings the
//                                  running one to the front and ends)
//   KivoView --screenshot FILE     once the live picture runs, writes a PNG
//                                  of the screen to FILE and ends (for Xvfb)
#include <QApplication>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "resources/skins/KvResIds.h"
#include "toolkit/KivoLook.h"
#include "toolkit/ProgramStart.h"
#include "toolkit/RuntimeFolderCheck.h"
#include "toolkit/ScreenshotRun.h"
#include "viewer/app/CViewerDlg.h"
#include "viewer/app/ViewerApp.h"
#include "viewer/app/ViewerIds.h"

namespace {

constexpr int kExitUsage = 2;

// The screenshot waits for both windows and then lets the live picture run
// about a second and a half, so the moving picture and its clock show.
CScreenshotRun::Plan ScreenshotPlan(CViewerDlg& dialog) {
    CScreenshotRun::Plan plan;
    plan.program = "KivoView";
    plan.awaited = "the live picture";
    plan.readyPolls = 75;
    plan.windows = [&dialog] { return std::vector<const platform::Window*>{&dialog, &dialog.Preview()}; };
    plan.ready = [&dialog] { return dialog.Capture().m_nPreviewing == 1; };
    return plan;
}

}  // namespace

int main(int argc, char** argv) {
    // Opened before Qt starts: the large skins of the first frame (the splash,
    // the main window, the hidden picture window) decode on the other core meanwhile.
    namespace skin = kivo::skin::kvres;
    ProgramPacks packs = OpenProgramPacks(
        "KvRes.kvpack", "KivoView.kvpack",
        {skin::IDB_VIEWER_SPLASH, skin::IDB_VIEWER_BACKGROUND, skin::IDB_VIEWER_PICTURE_BACKGROUND});
    QApplication app(argc, argv);
    ApplyKivoLook(app);
    if (!RequirePrivateRuntimeFolder(viewer::kViewerCaption)) return 1;
    const auto screenshotFile = ParseScreenshotArgument("KivoView", argc, argv);
    if (!screenshotFile) return kExitUsage;

    CViewerApp viewer(std::move(packs));
    if (!viewer.InitInstance()) return 0;
    if (!viewer.Skin()) std::fprintf(stderr, "KivoView: no usable KvRes.kvpack; the windows show no pictures\n");

    std::unique_ptr<CScreenshotRun> screenshot;
    if (*screenshotFile) {
        screenshot = std::make_unique<CScreenshotRun>(viewer.MainWindow(), **screenshotFile,
                                                      ScreenshotPlan(viewer.MainWindow()));
        screenshot->Start();
    }
    if (viewer.Run() < 0) {
        std::fprintf(stderr, "KivoView: cannot make the main window\n");
        return 1;
    }
    return screenshot && !screenshot->Succeeded() ? 1 : 0;
}
