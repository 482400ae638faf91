/*
 * Builds the install on disk first, then records it as the root and loads the packs, stopping with
 * a test failure at the first step that does not succeed.
 */
#include "ViewerInstall.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "toolkit/InstallFolders.h"

namespace kivo::test {

namespace fs = std::filesystem;

ViewerInstall::~ViewerInstall() { ResetInstallRootCacheForTesting(); }

bool ViewerInstall::Prepare(const std::string& root) {
    m_root = root;
    for (const char* folder : {"Bin", "Data", "Help", "Pictures", "Movie", "Cctv", "Config"})
        fs::create_directories(m_root + "/" + folder);
    // 858 bytes of 0x80 (128, the transparent value) make a full-sized font. The temporary stream
    // closes at the end of this statement, so the file is complete before anything reads it.
    std::ofstream(m_root + "/Data/font.dat", std::ios::binary) << std::string(858, '\x80');
    // A root cached by an earlier test must not outlive the switch to this one.
    ResetInstallRootCacheForTesting();
    if (!RecordInstallRoot(m_root)) {
        ADD_FAILURE() << "cannot record the install root " << m_root;
        return false;
    }
    const char* bin = std::getenv("KIVO_BIN_DIR");
    if (bin == nullptr) {
        ADD_FAILURE() << "KIVO_BIN_DIR is not set";
        return false;
    }
    m_skin = platform::LoadLibrary(std::string(bin) + "/KvRes.kvpack");
    m_own = platform::LoadLibrary(std::string(bin) + "/KivoView.kvpack");
    if (!m_skin || !m_own) {
        ADD_FAILURE() << "no KvRes.kvpack or KivoView.kvpack in " << bin;
        return false;
    }
    return true;
}

ViewerSettings ViewerInstall::Settings(bool sound) {
    ViewerSettings settings;
    settings.homePage = "/tmp/home-page.htm";
    settings.capture.alwaysListTestCamera = true;
    settings.capture.testSound = sound;
    return settings;
}

}  // namespace kivo::test
