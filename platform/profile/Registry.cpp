#include "platform/profile/Registry.h"

#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/profile/IniDocument.h"
#include "platform/profile/IniFile.h"
#include "platform/profile/Profile.h"
#include "platform/profile/RegKey.h"

namespace platform {
namespace {

struct OpenKey {
    std::string path;  // the section name: root name, '\', sub-path
    REGSAM access = 0;
};

struct HandleTable {
    std::mutex mutex;
    std::map<std::uintptr_t, OpenKey> keys;
    std::uintptr_t next = 1;
};

HandleTable& Handles() {
    static HandleTable table;
    return table;
}

const char* RootName(HKEY key) {
    switch (static_cast<std::uintptr_t>(key)) {
        case static_cast<std::uintptr_t>(HKEY_CLASSES_ROOT): return "HKEY_CLASSES_ROOT";
        case static_cast<std::uintptr_t>(HKEY_CURRENT_USER): return "HKEY_CURRENT_USER";
        case static_cast<std::uintptr_t>(HKEY_LOCAL_MACHINE): return "HKEY_LOCAL_MACHINE";
        case static_cast<std::uintptr_t>(HKEY_USERS): return "HKEY_USERS";
        default: return nullptr;
    }
}

std::optional<OpenKey> Lookup(HKEY key) {
    if (const char* root = RootName(key)) return OpenKey{root, KEY_ALL_ACCESS};
    HandleTable& table = Handles();
    std::lock_guard lock(table.mutex);
    const auto it = table.keys.find(static_cast<std::uintptr_t>(key));
    if (it == table.keys.end()) return std::nullopt;
    return it->second;
}

HKEY AddHandle(std::string path, REGSAM access) {
    HandleTable& table = Handles();
    std::lock_guard lock(table.mutex);
    const std::uintptr_t id = table.next++;
    table.keys.emplace(id, OpenKey{std::move(path), access});
    return static_cast<HKEY>(id);
}

// The section name of `subKey` below `base`; nullopt when a part cannot be one.
std::optional<std::string> JoinPath(const std::string& base, const char* subKey) {
    std::string path = base;
    std::string_view rest = subKey ? subKey : "";
    while (!rest.empty()) {
        const std::size_t slash = rest.find('\\');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty()) continue;
        if (!IniDocument::IsValidSection(part)) return std::nullopt;
        path += '\\';
        path += part;
    }
    return path;
}

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(text[i]) != fold(prefix[i])) return false;
    }
    return true;
}

bool KeyExists(const IniDocument& document, const std::string& path) {
    if (path.find('\\') == std::string::npos) return true;  // a root
    if (document.HasSection(path)) return true;
    const std::string below = path + '\\';
    for (const std::string& section : document.SectionNames()) {
        if (StartsWithFolded(section, below)) return true;
    }
    return false;
}

// The INI key of a value name; "" (the key's default value) is "@".
std::optional<std::string> ValueKey(const char* name) {
    if (name == nullptr || *name == '\0') return std::string("@");
    if (!IniDocument::IsValidKey(name)) return std::nullopt;
    return std::string(name);
}

}  // namespace

std::string GetRegistryPath() {
    const std::string folder = GetProfileFolder();
    return folder.empty() ? std::string() : folder + "/registry.ini";
}

LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD /*options*/, REGSAM access, HKEY* result) {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    *result = HKEY{};
    const std::optional<OpenKey> parent = Lookup(key);
    if (!parent) return ERROR_INVALID_HANDLE;
    const std::optional<std::string> path = JoinPath(parent->path, subKey);
    if (!path) return ERROR_INVALID_PARAMETER;
    const std::optional<IniDocument> document = ReadIniFile(GetRegistryPath());
    if (!document || !KeyExists(*document, *path)) return ERROR_FILE_NOT_FOUND;
    *result = AddHandle(*path, access);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY key, const char* subKey, REGSAM access, HKEY* result, DWORD* disposition) {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    *result = HKEY{};
    const std::optional<OpenKey> parent = Lookup(key);
    if (!parent) return ERROR_INVALID_HANDLE;
    if ((parent->access & KEY_CREATE_SUB_KEY) == 0) return ERROR_ACCESS_DENIED;
    const std::optional<std::string> path = JoinPath(parent->path, subKey);
    if (!path) return ERROR_INVALID_PARAMETER;
    const std::string file = GetRegistryPath();
    bool existed = true;
    const bool written = !file.empty() && UpdateIniFile(
                                              file,
                                              [&](IniDocument& document) {
                                                  existed = KeyExists(document, *path);
                                                  if (!existed) document.AddSection(*path);
                                              },
                                              MissingFolders::Create);
    if (!written) return ERROR_CANTWRITE;
    if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = AddHandle(*path, access);
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize) {
    const std::optional<OpenKey> open = Lookup(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if (reserved != nullptr || (data != nullptr && dataSize == nullptr)) return ERROR_INVALID_PARAMETER;
    if ((open->access & KEY_QUERY_VALUE) == 0) return ERROR_ACCESS_DENIED;
    const std::optional<std::string> valueKey = ValueKey(name);
    if (!valueKey) return ERROR_FILE_NOT_FOUND;  // no such name can be stored
    const std::optional<IniDocument> document = ReadIniFile(GetRegistryPath());
    const std::optional<std::string> value = document ? document->Value(open->path, *valueKey) : std::nullopt;
    if (!value) return ERROR_FILE_NOT_FOUND;

    if (type) *type = REG_SZ;
    const DWORD needed = static_cast<DWORD>(value->size() + 1);
    if (data == nullptr) {
        if (dataSize) *dataSize = needed;
        return ERROR_SUCCESS;
    }
    if (*dataSize < needed) {
        *dataSize = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, value->data(), value->size());
    data[value->size()] = 0;
    *dataSize = needed;
    return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, const char* name, DWORD /*reserved*/, DWORD type, const BYTE* data, DWORD dataSize) {
    const std::optional<OpenKey> open = Lookup(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if ((open->access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
    const std::optional<std::string> valueKey = ValueKey(name);
    if (type != REG_SZ || !valueKey || (data == nullptr && dataSize != 0)) return ERROR_INVALID_PARAMETER;
    const char* text = reinterpret_cast<const char*>(data);
    const std::string value = data ? std::string(text, ::strnlen(text, dataSize)) : std::string();
    if (!IniDocument::IsValidValue(value)) return ERROR_INVALID_PARAMETER;
    const std::string file = GetRegistryPath();
    const bool written =
        !file.empty() && UpdateIniFile(
                             file,
                             [&](IniDocument& document) { document.SetValue(open->path, *valueKey, '"' + value + '"'); },
                             MissingFolders::Create);
    return written ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LONG RegDeleteValue(HKEY key, const char* name) {
    const std::optional<OpenKey> open = Lookup(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if ((open->access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
    const std::optional<std::string> valueKey = ValueKey(name);
    if (!valueKey) return ERROR_FILE_NOT_FOUND;
    bool found = false;
    const std::string file = GetRegistryPath();
    const bool written = !file.empty() && UpdateIniFile(file, [&](IniDocument& document) {
        found = document.Value(open->path, *valueKey).has_value();
        document.DeleteKey(open->path, *valueKey);
    });
    if (!written) return found ? ERROR_CANTWRITE : ERROR_FILE_NOT_FOUND;
    return found ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG RegCloseKey(HKEY key) {
    if (RootName(key)) return ERROR_SUCCESS;
    HandleTable& table = Handles();
    std::lock_guard lock(table.mutex);
    return table.keys.erase(static_cast<std::uintptr_t>(key)) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

bool WriteRegistryString(const char* subKey, const char* name, const char* value) {
    const std::string text = value ? value : "";
    // Checked first so that a value we must refuse does not leave a new, empty key behind.
    if (!ValueKey(name) || !IniDocument::IsValidValue(text)) return false;
    RegKey key;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, subKey, KEY_SET_VALUE, key.Put()) != ERROR_SUCCESS) return false;
    return RegSetValueEx(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

}  // namespace platform
