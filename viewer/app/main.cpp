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

#include "toolkit/KivoLook.h"
#include "toolkit/ProgramStart.h"
#include "toolkit/RuntimeFolderCheck.h"
#include "viewer/app/CViewerDlg.h"
#include "viewer/app/CViewerScreenshot.h"
#include "viewer/app/ViewerApp.h"
#include "viewer/app/ViewerIds.h"

namespace {
constexpr int kExitUsage = 2;
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ApplyKivoLook(app);
    if (!RequirePrivateRuntimeFolder(viewer::kViewerCaption)) return 1;
    const auto screenshotFile = ParseScreenshotArgument("KivoView", argc, argv);
    if (!screenshotFile) return kExitUsage;

    CViewerApp viewer(QCoreApplication::applicationDirPath().toStdString());
    if (!viewer.InitInstance()) return 0;
    if (!viewer.Skin()) std::fprintf(stderr, "KivoView: no usable KvRes.kvpack; the windows show no pictures\n");

    std::unique_ptr<CViewerScreenshot> screenshot;
    if (*screenshotFile) {
        screenshot = std::make_unique<CViewerScreenshot>(viewer.MainWindow(), **screenshotFile);
        screenshot->Start();
    }
    if (viewer.Run() < 0) {
        std::fprintf(stderr, "KivoView: cannot make the main window\n");
        return 1;
    }
    return screenshot && !screenshot->Succeeded() ? 1 : 0;
}
