#pragma once
// A temporary install of the viewer for tests of its main window: the install
// folders, an all-transparent digit font (the time stamp leaves frames as they
// are), the folder recorded as the install root, and the viewer's two skin
// packs from the build's Bin folder (KIVO_BIN_DIR).
#include <string>

#include "platform/resources/ResourceModule.h"
#include "viewer/app/ViewerSettings.h"

namespace kivo::test {

class ViewerInstall {
public:
    ViewerInstall() = default;
    // Forgets the recorded install root, so the next test looks it up again.
    ~ViewerInstall();
    ViewerInstall(const ViewerInstall&) = delete;
    ViewerInstall& operator=(const ViewerInstall&) = delete;

    // Lays the install out under root and loads the packs. False, with the
    // reason added to the running test's failures, when something is missing.
    bool Prepare(const std::string& root);

    const std::string& Root() const { return m_root; }
    const platform::ResourcePack* Skin() const { return m_skin.get(); }
    const platform::ResourcePack* Own() const { return m_own.get(); }

    // Settings for a viewer in a test: the test camera always listed, sound
    // from the test tone when asked for, a home page that nothing opens.
    static ViewerSettings Settings(bool sound = false);

private:
    std::string m_root;
    platform::ResourceModule m_skin, m_own;
};

}  // namespace kivo::test
