#pragma once
// A small registry in the Windows shape, kept in one INI file:
// $XDG_CONFIG_HOME/kivo/registry.ini (or $HOME/.config/kivo/registry.ini, as
// for WIN.INI, see Profile.h).
//
// Every key is one INI section named by its full path with the root's name in
// front, and its values are the section's entries:
//
//   [HKEY_CURRENT_USER\SoftWare\Velmora_Com\Kivo\MainPath]
//   MainPath="/opt/kivo"
//
// Key paths and value names match without regard to ASCII case. A key exists
// when its section exists or a section lies below it (its parent keys exist
// implicitly). The value name "" (the key's default value) is stored as "@".
// Values are strings (REG_SZ), written in double quotes so that they read
// back byte for byte; a hand-written value without quotes reads trimmed.
//
// Handles name an open key and its access rights; RegCloseKey (or RegKey,
// which does it for you) releases them. Every call reads or updates the file
// afresh, so changes by other processes show at once. Any thread.
#include <cstdint>
#include <string>

#include "platform/core/WinTypes.h"

namespace platform {

using LONG = std::int32_t;
using REGSAM = DWORD;

// A registry key handle; HKEY{} is no key.
enum class HKEY : std::uintptr_t {};

inline constexpr HKEY HKEY_CLASSES_ROOT{0x80000000u};
inline constexpr HKEY HKEY_CURRENT_USER{0x80000001u};
inline constexpr HKEY HKEY_LOCAL_MACHINE{0x80000002u};
inline constexpr HKEY HKEY_USERS{0x80000003u};

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_CANTWRITE = 1013;

// The registry file: GetProfileFolder() + "/registry.ini".
std::string GetRegistryPath();

// Opens `subKey` below `key` (null or "" opens `key` itself again). Empty
// path parts are ignored ("a\\\\b\\" is "a\\b"). Returns ERROR_SUCCESS and a
// new handle in *result, which the caller closes; ERROR_FILE_NOT_FOUND when
// the key does not exist; ERROR_INVALID_HANDLE for an unknown `key`;
// ERROR_INVALID_PARAMETER for a null `result` or a path part that cannot be
// a section name (line breaks, ']'). `options` is unused, as in Windows.
LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD options, REGSAM access, HKEY* result);

// Opens `subKey` below `key`, creating it when missing (an empty section).
// *disposition, when given, says REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY.
// Needs KEY_CREATE_SUB_KEY on `key` (the roots have it); ERROR_CANTWRITE when
// the file cannot be written. Other failures as RegOpenKeyEx. The Windows
// reserved, class, options and security arguments are left out.
LONG RegCreateKeyEx(HKEY key, const char* subKey, REGSAM access, HKEY* result, DWORD* disposition = nullptr);

// Reads the string value `name` (null is ""). *type, when given, becomes
// REG_SZ. With `data` null, *dataSize becomes the size needed (length + 1);
// otherwise *dataSize is the buffer size in bytes: the value and a '\0' are
// copied and *dataSize becomes their size, or ERROR_MORE_DATA with *dataSize
// set to the size needed and the buffer untouched. ERROR_FILE_NOT_FOUND when
// the value is missing, ERROR_ACCESS_DENIED without KEY_QUERY_VALUE,
// ERROR_INVALID_PARAMETER when `reserved` is set or `dataSize` is null
// with `data` given.
LONG RegQueryValueEx(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize);

// Writes the string value `name` (null is ""): the bytes of `data` up to the
// first '\0' or `dataSize` bytes, whichever comes first. Only REG_SZ is kept;
// other types, line breaks in the value and names with '=' or line breaks give
// ERROR_INVALID_PARAMETER. ERROR_ACCESS_DENIED without KEY_SET_VALUE,
// ERROR_CANTWRITE when the file cannot be written. `reserved` is unused.
LONG RegSetValueEx(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);

// Deletes the value `name`; ERROR_FILE_NOT_FOUND when it is missing.
LONG RegDeleteValue(HKEY key, const char* name);

// Releases the handle; the roots need no closing (closing one does nothing).
// ERROR_INVALID_HANDLE for a handle that is not open.
LONG RegCloseKey(HKEY key);

// Records a string under HKEY_CURRENT_USER\subKey, creating the key: the
// call a set-up script makes to record the install root. False when the
// names or value are not valid (see RegSetValueEx) or the file cannot be written.
bool WriteRegistryString(const char* subKey, const char* name, const char* value);

}  // namespace platform
