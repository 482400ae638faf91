/*
 * Reads one profile value and falls back to a page below the help folder.
 */
#include "editor/app/EditorSettings.h"

#include "platform/profile/Profile.h"

namespace {
constexpr platform::DWORD kValueSize = 1024;
}  // namespace

EditorSettings EditorSettings::Read(const std::string& configFile, const std::string& helpFolder) {
    EditorSettings settings;
    platform::GetPrivateProfileString("EDITOR", "HomePage", "", settings.homePage, kValueSize, configFile);
    // The read defaults to empty, so a missing key and an empty one both end here.
    if (settings.homePage.empty()) settings.homePage = helpFolder + "/KivoHelp/index.htm";
    return settings;
}
