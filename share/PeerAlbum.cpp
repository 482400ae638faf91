// PeerAlbum: the hidden sharing program the editor starts beside itself.
//
//   PeerAlbum <editor window handle>
//
// One copy per user: a second start brings the first forward and ends.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/resources/ResourceModule.h"
#include "resources/skins/PeerAlbumIds.h"
#include "share/ShareMessages.h"
#include "share/ShareSettings.h"
#include "share/ShareWindow.h"
#include "toolkit/KivoLook.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/RuntimeFolderCheck.h"
#include "toolkit/SingleInstance.h"

namespace {

// The editor window from the first argument; text that is no number reads as 0.
platform::HWND EditorFromArguments(int argc, char** argv) {
    if (argc < 2) return 0;
    return static_cast<platform::HWND>(std::strtoll(argv[1], nullptr, 10));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ApplyKivoLook(app);
    if (!RequirePrivateRuntimeFolder(share::kShareCaption)) return 1;
    if (ActivateRunningInstance(share::kShareCaption)) return 0;
    const std::string config = GetConfigFolder();
    share::ShareWindow window(EditorFromArguments(argc, argv), share::ShareSettings::Read(config + "/Config.ini"),
                              config, GetPicturesFolder());
    if (!window.Start()) return 1;

    // The icon, for wherever the desktop lists the window; the program runs without it.
    const std::string file = "/PeerAlbum.kvpack";
    platform::ResourceModule skin = platform::LoadLibrary(GetBinFolder() + file);
    if (!skin) skin = platform::LoadLibrary(QCoreApplication::applicationDirPath().toStdString() + file);
    const platform::BitmapPtr icon = platform::LoadBitmap(skin, kivo::skin::peeralbum::IDI_SHARE_PROGRAM);
    if (!icon) std::fprintf(stderr, "PeerAlbum: no usable PeerAlbum.kvpack; the window has no icon\n");
    window.SetIcon(icon.get(), true);
    window.SetIcon(icon.get(), false);
    return QApplication::exec();
}
