// KivoEdit: the album and picture editor.
//
//   KivoEdit                       runs the editor (a second start brings the
//                                  running one to the front and ends)
//   KivoEdit --screenshot FILE     once the main window shows, writes a PNG
//                                  of the screen to FILE and ends (for Xvfb)
#include <QApplication>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "editor/app/CEditorDlg.h"
#include "editor/app/EditorApp.h"
#include "editor/pagehost/EditorIds.h"
#include "resources/skins/KvRes2Ids.h"
#include "toolkit/FontWarmUp.h"
#include "toolkit/KivoLook.h"
#include "toolkit/ProgramStart.h"
#include "toolkit/RuntimeFolderCheck.h"
#include "toolkit/ScreenshotRun.h"

namespace {

constexpr int kExitUsage = 2;

// Once the main window shows, it gets half a second to paint.
CScreenshotRun::Plan ScreenshotPlan(CEditorDlg& dialog) {
    CScreenshotRun::Plan plan;
    plan.program = "KivoEdit";
    plan.awaited = "the main window";
    plan.readyPolls = 25;
    plan.windows = [&dialog] { return std::vector<const platform::Window*>{&dialog}; };
    return plan;
}

}  // namespace

int main(int argc, char** argv) {
    // Opened before Qt starts: the two large backgrounds of the first frame
    // decode on the other core meanwhile.
    ProgramPacks packs = OpenProgramPacks(
        "KvRes2.kvpack", "KivoEdit.kvpack",
        {kivo::skin::kvres2::IDB_EDITOR_BACKGROUND, kivo::skin::kvres2::IDB_PAGE_PICTURES_BACKGROUND});
    QApplication app(argc, argv);
    ApplyKivoLook(app);
    // The start page's folder tree shows text in the first frame.
    const FontWarmUp fonts;
    if (!RequirePrivateRuntimeFolder(editor::kEditorCaption)) return 1;
    const auto screenshotFile = ParseScreenshotArgument("KivoEdit", argc, argv);
    if (!screenshotFile) return kExitUsage;

    CEditorApp editor(std::move(packs));
    if (!editor.InitInstance()) return 0;
    if (!editor.Skin()) std::fprintf(stderr, "KivoEdit: no usable KvRes2.kvpack; the windows show no pictures\n");

    std::unique_ptr<CScreenshotRun> screenshot;
    if (*screenshotFile) {
        screenshot = std::make_unique<CScreenshotRun>(editor.MainWindow(), **screenshotFile,
                                                      ScreenshotPlan(editor.MainWindow()));
        screenshot->Start();
    }
    if (editor.Run() < 0) {
        std::fprintf(stderr, "KivoEdit: cannot make the main window\n");
        return 1;
    }
    return screenshot && !screenshot->Succeeded() ? 1 : 0;
}
