#include "toolkit/InstallFolders.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <unistd.h>

#include "platform/profile/Profile.h"
#include "platform/profile/RegKey.h"
#include "platform/profile/Registry.h"

namespace {

constexpr platform::DWORD kBufferSize = 255;
constexpr const char* kRootKey = "SoftWare\\Velmora_Com\\Kivo\\MainPath";
constexpr const char* kRootValue = "MainPath";

std::mutex g_rootMutex;
std::string g_root;  // empty until a lookup finds a non-empty root

std::string CurrentFolder() {
    // Linux paths can be longer than the Windows 255-character buffer; cutting
    // one would name the wrong folder, so the whole path is taken.
    std::string buffer(256, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return ".";  // the folder is gone: stay relative to it
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

std::string LookUpRoot() {
    using namespace platform;
    RegKey key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kRootKey, 0, KEY_ALL_ACCESS, key.Put()) ==
        ERROR_SUCCESS) {
        BYTE buffer[kBufferSize] = {};
        DWORD size = sizeof buffer;
        if (RegQueryValueEx(key.Get(), kRootValue, nullptr, nullptr, buffer, &size) == ERROR_SUCCESS) {
            return std::string(reinterpret_cast<const char*>(buffer), ::strnlen(reinterpret_cast<const char*>(buffer), size));
        }
    }
    std::string value;
    if (GetProfileString("KIVO_DIR", "MainPath", "", value, kBufferSize) != 0) return value;
    return CurrentFolder() + "/..";
}

std::string Below(const char* folder) { return GetInstallRoot() + folder; }

}  // namespace

std::string GetInstallRoot() {
    std::lock_guard lock(g_rootMutex);
    if (g_root.empty()) g_root = LookUpRoot();
    return g_root;
}

std::string GetBinFolder() { return Below("/Bin"); }
std::string GetDataFolder() { return Below("/Data"); }
std::string GetHelpFolder() { return Below("/Help"); }
std::string GetPicturesFolder() { return Below("/Pictures"); }
std::string GetMovieFolder() { return Below("/Movie"); }
std::string GetUndoFolder() { return Below("/Undo"); }
std::string GetCctvFolder() { return Below("/Cctv"); }
std::string GetConfigFolder() { return Below("/Config"); }

bool RecordInstallRoot(const std::string& root) {
    return platform::WriteRegistryString(kRootKey, kRootValue, root.c_str());
}

void ResetInstallRootCacheForTesting() {
    std::lock_guard lock(g_rootMutex);
    g_root.clear();
}
