#pragma once
// The install root and the folders below it.
//
// The root is looked up once per process and then kept:
//  1. the "registry" value HKEY_CURRENT_USER\SoftWare\Velmora_Com\Kivo\MainPath,
//     "MainPath" (read into a 255-byte buffer, so a value of 255 bytes or more
//     does not count and the lookup goes on);
//  2. else the WIN.INI entry [KIVO_DIR] MainPath, when not empty (at most 254
//     characters are read);
//  3. else the current folder followed by "/..", which names the root when a
//     program runs inside its Bin folder.
// The root is used exactly as read: a trailing '/' is kept (giving "//" in the
// folder paths, which the system accepts), ".." is not resolved and nothing is
// checked on disk. A registry value that is present but empty gives an empty
// root for that call, and since nothing was kept the next call looks again.
//
// Every function returns a new string, never fails and creates no folder. Any
// thread: the kept root is guarded by a mutex (cheap next to the lookup), so
// the first lookup happens once even when threads race to it.
#include <string>

std::string GetInstallRoot();
std::string GetBinFolder();       // root + "/Bin"
std::string GetDataFolder();      // root + "/Data"
std::string GetHelpFolder();      // root + "/Help"
std::string GetPicturesFolder();  // root + "/Pictures"
std::string GetMovieFolder();     // root + "/Movie"
std::string GetUndoFolder();      // root + "/Undo"
std::string GetCctvFolder();      // root + "/Cctv"
std::string GetConfigFolder();    // root + "/Config"

// Records root where the lookup looks first (the "registry" value), for the
// set-up that lays out an install root. Running programs keep the root they
// found; false when the registry file cannot be written.
bool RecordInstallRoot(const std::string& root);

// For tests only: forgets the kept root, so that the next call looks it up again.
void ResetInstallRootCacheForTesting();
