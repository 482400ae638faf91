#include "platform/profile/Profile.h"

#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/profile/IniDocument.h"
#include "platform/profile/IniFile.h"

namespace platform {
namespace {

// The Windows list buffer without its final '\0': names each ending in '\0',
// the last one cut (still ending in '\0') when the list does not fit.
DWORD CopyList(const std::vector<std::string>& names, std::string& out, DWORD size) {
    out.clear();
    if (size < 2) return 0;
    for (const std::string& name : names) {
        out += name;
        out += '\0';
    }
    if (out.size() + 1 <= size) return static_cast<DWORD>(out.size());
    out.resize(size - 2);
    out += '\0';
    return size - 2;
}

DWORD CopyValue(std::string_view value, std::string& out, DWORD size) {
    out.clear();
    if (size == 0) return 0;
    out.assign(value.substr(0, size - 1));
    return static_cast<DWORD>(out.size());
}

std::string_view WithoutTrailingBlanks(const char* def) {
    std::string_view s = def ? def : "";
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

int ParseInt(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    long long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) break;  // saturates below
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool IsAbsoluteFolder(const char* s) { return s != nullptr && s[0] == '/'; }

bool WriteEntry(const char* section, const char* key, const char* value, const std::string& file,
                MissingFolders folders) {
    if (section == nullptr || !IniDocument::IsValidSection(section)) return false;
    if (key != nullptr && !IniDocument::IsValidKey(key)) return false;
    if (key != nullptr && value != nullptr && !IniDocument::IsValidValue(value)) return false;
    return UpdateIniFile(
        file,
        [&](IniDocument& document) {
            if (key == nullptr) {
                document.DeleteSection(section);
            } else if (value == nullptr) {
                document.DeleteKey(section, key);
            } else {
                document.SetValue(section, key, value);
            }
        },
        folders);
}

}  // namespace

DWORD GetPrivateProfileString(const char* section, const char* key, const char* def, std::string& out, DWORD size,
                              const std::string& file) {
    const std::optional<IniDocument> document = file.empty() ? std::nullopt : ReadIniFile(file);
    if (section == nullptr) return CopyList(document ? document->SectionNames() : std::vector<std::string>{}, out, size);
    if (key == nullptr) return CopyList(document ? document->Keys(section) : std::vector<std::string>{}, out, size);
    const std::optional<std::string> value = document ? document->Value(section, key) : std::nullopt;
    return value ? CopyValue(*value, out, size) : CopyValue(WithoutTrailingBlanks(def), out, size);
}

int GetPrivateProfileInt(const char* section, const char* key, int def, const std::string& file) {
    if (section == nullptr || key == nullptr) return def;
    std::string value;
    if (GetPrivateProfileString(section, key, "", value, 4096, file) == 0) return def;
    return ParseInt(value);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const std::string& file) {
    return WriteEntry(section, key, value, file, MissingFolders::Fail);
}

std::vector<std::string> GetPrivateProfileSectionNames(const std::string& file) {
    const std::optional<IniDocument> document = file.empty() ? std::nullopt : ReadIniFile(file);
    return document ? document->SectionNames() : std::vector<std::string>{};
}

std::vector<std::pair<std::string, std::string>> GetPrivateProfileSection(const char* section,
                                                                          const std::string& file) {
    const std::optional<IniDocument> document = file.empty() ? std::nullopt : ReadIniFile(file);
    if (!document || section == nullptr) return {};
    return document->Entries(section);
}

std::string GetProfileFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (IsAbsoluteFolder(config)) return std::string(config) + "/kivo";
    const char* home = std::getenv("HOME");
    if (IsAbsoluteFolder(home)) return std::string(home) + "/.config/kivo";
    return {};
}

std::string GetWinIniPath() {
    const std::string folder = GetProfileFolder();
    return folder.empty() ? std::string() : folder + "/win.ini";
}

DWORD GetProfileString(const char* section, const char* key, const char* def, std::string& out, DWORD size) {
    return GetPrivateProfileString(section, key, def, out, size, GetWinIniPath());
}

int GetProfileInt(const char* section, const char* key, int def) {
    return GetPrivateProfileInt(section, key, def, GetWinIniPath());
}

bool WriteProfileString(const char* section, const char* key, const char* value) {
    const std::string path = GetWinIniPath();
    return !path.empty() && WriteEntry(section, key, value, path, MissingFolders::Create);
}

}  // namespace platform
