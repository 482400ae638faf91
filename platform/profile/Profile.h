#pragma once
// The Windows profile functions over our own INI code: private INI files
// named by path, and WIN.INI.
//
// Files:
//  - Private INI files: the path is used as given (a relative path is relative
//    to the current folder); a missing file reads as empty.
//  - WIN.INI: $XDG_CONFIG_HOME/kivo/win.ini, or $HOME/.config/kivo/win.ini when
//    XDG_CONFIG_HOME is unset, empty or not absolute. The variables are read at
//    every call. Writing makes the kivo folder (mode 0700) when it is missing.
//
// Semantics (see IniDocument.h for how a file is read): sections and keys
// without regard to ASCII case, values trimmed and unquoted, bytes passed
// through unchanged. Writes keep every other line of the file and replace the
// file atomically (IniFile.h). Every function may be called from any thread.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/WinTypes.h"

namespace platform {

// Reads one value into `out` (replacing its contents), at most size - 1
// characters, and returns the number copied. A missing file, section or key
// gives `def` (nullptr means "") with its trailing blanks removed.
//
// With `section` null, `out` lists every section name; with `key` null, every
// key of the section. The list is the Windows buffer: each name followed by a
// '\0', the list ending in a second '\0'. `out` holds that buffer without its
// final '\0' (so out.c_str() is exactly the Windows buffer) and the result is
// out.size(). When the list does not fit, the last name is cut so that the
// buffer, both '\0' included, fills `size` bytes, and the result is size - 2
// as in Windows. Size 0 (or, for lists, below 2) gives 0 and an empty `out`.
DWORD GetPrivateProfileString(const char* section, const char* key, const char* def, std::string& out, DWORD size,
                              const std::string& file);

// The value read as a decimal integer: optional blanks and sign, then digits,
// reading stops at the first other character ("12ab" is 12, "ab" is 0).
// A missing or empty value gives `def`. Values beyond the int range saturate.
int GetPrivateProfileInt(const char* section, const char* key, int def, const std::string& file);

// Sets section/key to `value`, creating the file and the section when missing.
// A null `value` deletes the key (every copy); a null `key` deletes the whole
// section (every copy). The value is written as given; it reads back trimmed
// and unquoted. Returns false, changing nothing, when `section` is null, a name
// or value cannot be written as an INI line (line breaks, '=' or a leading '['
// or ';' in a key, ']' in a section name, an empty name), or the file cannot be
// read or replaced (its folder must exist).
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const std::string& file);

// The section names of the file in file order, each once; empty when the file is missing.
std::vector<std::string> GetPrivateProfileSectionNames(const std::string& file);

// The (key, value) pairs of the section in file order, each key once (the
// first occurrence), values as GetPrivateProfileString returns them.
std::vector<std::pair<std::string, std::string>> GetPrivateProfileSection(const char* section,
                                                                          const std::string& file);

// $XDG_CONFIG_HOME/kivo (or $HOME/.config/kivo): the folder of WIN.INI and
// the "registry". Empty when neither variable gives an absolute folder, in
// which case WIN.INI reads as empty and writes fail.
std::string GetProfileFolder();
// The WIN.INI file: GetProfileFolder() + "/win.ini".
std::string GetWinIniPath();

// The same as the private functions above, on WIN.INI.
DWORD GetProfileString(const char* section, const char* key, const char* def, std::string& out, DWORD size);
int GetProfileInt(const char* section, const char* key, int def);
bool WriteProfileString(const char* section, const char* key, const char* value);

}  // namespace platform
