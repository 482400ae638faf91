/*
 * Turns one section of an ini file into a filled settings object, supplying defaults and limiting
 * the frame rate.
 */
#include "viewer/app/ViewerSettings.h"

#include <algorithm>

#include "platform/profile/Profile.h"

namespace {

constexpr const char* kSection = "VIEWER";
constexpr platform::DWORD kValueSize = 1024;
constexpr int kMinFps = 1;
constexpr int kMaxFps = 60;

std::string ReadString(const char* key, const std::string& file) {
    std::string value;
    platform::GetPrivateProfileString(kSection, key, "", value, kValueSize, file);
    return value;
}

}  // namespace

ViewerSettings ViewerSettings::Read(const std::string& configFile, const std::string& helpFolder) {
    ViewerSettings settings;
    settings.homePage = ReadString("HomePage", configFile);
    // HomePage= with nothing after it reads the same as a missing key, so both end at the
    // installed index page.
    if (settings.homePage.empty()) settings.homePage = helpFolder + "/KivoHelp/index.htm";
    // Any number but 0 switches the option on, so TestCamera=2 acts like 1.
    settings.capture.alwaysListTestCamera = platform::GetPrivateProfileInt(kSection, "TestCamera", 0, configFile) != 0;
    settings.capture.testSound = platform::GetPrivateProfileInt(kSection, "TestSound", 0, configFile) != 0;
    settings.capture.testFrameFolder = ReadString("TestFrames", configFile);
    // Out-of-range numbers move to the nearest limit: 0 becomes 1 and 500 becomes 60.
    settings.capture.testCameraFps =
        std::clamp(platform::GetPrivateProfileInt(kSection, "TestCameraFps", 30, configFile), kMinFps, kMaxFps);
    return settings;
}
