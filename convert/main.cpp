// MpegPack: turns one AVI movie into an MPEG movie beside it.
//
//   MpegPack [<AVI path> <window handle>]
//
// The window handle receives WM_COPYDATA record 2030 with the MPEG file's
// name when the conversion ends (an empty name after a failure, and the
// program then ends with status 1). One copy per user: a second start brings
// the first forward and ends without converting.
#include <QApplication>
#include <QEvent>

#include <cstdio>

#include "CConvertDlg.h"
#include "ConvertCommandLine.h"
#include "ConvertResources.h"
#include "platform/resources/ResourceModule.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/KivoLook.h"
#include "toolkit/RuntimeFolderCheck.h"
#include "toolkit/SingleInstance.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ApplyKivoLook(app);
    if (!RequirePrivateRuntimeFolder(kConvertCaption)) return 1;
    if (ActivateRunningInstance(kConvertCaption)) return 0;

    const std::string file = std::string("/") + kConvertSkinFile;
    platform::ResourceModule skin = platform::LoadLibrary(GetBinFolder() + file);
    if (!skin) skin = platform::LoadLibrary(QCoreApplication::applicationDirPath().toStdString() + file);
    if (!skin) std::fprintf(stderr, "MpegPack: no usable %s; the window shows without its pictures\n", kConvertSkinFile);

    const ConvertCommandLine line = ConvertCommandLine::Parse(argc, argv);
    int result = 0;
    {
        CConvertDlg dialog(skin.get());
        dialog.SetAviPath(line.aviPath);
        dialog.SetNotifyWindow(line.notify);
        const bool ran = dialog.DoModal() >= 0;
        result = ran && !dialog.ConversionFailed() ? 0 : 1;
    }  // a running conversion is stopped and its partial file removed here
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (skin) platform::FreeLibrary(skin);
    return result;
}
