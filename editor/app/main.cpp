// KivoEdit: the album and picture editor.
//
//   KivoEdit                       runs the editor (a second start brings the
//                                  running one to the front and ends)
//   KivoEdit --screenshot FILE     once the main window shows, writes a PNG
//                                  of the screen to FILE and ends (for Xvfb)
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "editor/app/CEditorDlg.h"
#include "editor/app/CEditorScreenshot.h"
#include "editor/app/EditorApp.h"

namespace {

constexpr int kExitUsage = 2;

std::optional<std::optional<std::string>> ParseScreenshot(int argc, char** argv) {
    std::optional<std::string> screenshot;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc && argv[i + 1][0] != '\0') {
            screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "KivoEdit: unexpected argument \"%s\"\nusage: KivoEdit [--screenshot FILE]\n",
                         argv[i]);
            return std::nullopt;
        }
    }
    return screenshot;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const auto screenshotFile = ParseScreenshot(argc, argv);
    if (!screenshotFile) return kExitUsage;

    CEditorApp editor(QCoreApplication::applicationDirPath().toStdString());
    if (!editor.InitInstance()) return 0;
    if (!editor.Skin()) std::fprintf(stderr, "KivoEdit: no usable KvRes2.kvpack; the windows show no pictures\n");

    std::unique_ptr<CEditorScreenshot> screenshot;
    if (*screenshotFile) {
        screenshot = std::make_unique<CEditorScreenshot>(editor.MainWindow(), **screenshotFile);
        screenshot->Start();
    }
    if (editor.Run() < 0) {
        std::fprintf(stderr, "KivoEdit: cannot make the main window\n");
        return 1;
    }
    return screenshot && !screenshot->Succeeded() ? 1 : 0;
}
