#pragma once
// An open registry key that closes itself.
//
//   RegKey key;
//   if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, key.Put()) == ERROR_SUCCESS) ...
#include "platform/profile/Registry.h"

namespace platform {

class RegKey {
public:
    RegKey() = default;
    // Takes over an open handle.
    explicit RegKey(HKEY key) : m_key(key) {}
    ~RegKey();
    RegKey(RegKey&& other) noexcept;
    RegKey& operator=(RegKey&& other) noexcept;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    HKEY Get() const { return m_key; }
    explicit operator bool() const { return m_key != HKEY{}; }
    // Closes the key held now and returns the place for a new handle, for the
    // result argument of RegOpenKeyEx and RegCreateKeyEx.
    HKEY* Put();
    void Close();

private:
    HKEY m_key{};
};

}  // namespace platform
