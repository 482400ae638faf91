#include "platform/profile/RegKey.h"

#include <utility>

namespace platform {

RegKey::~RegKey() { Close(); }

RegKey::RegKey(RegKey&& other) noexcept : m_key(std::exchange(other.m_key, HKEY{})) {}

RegKey& RegKey::operator=(RegKey&& other) noexcept {
    if (this != &other) {
        Close();
        m_key = std::exchange(other.m_key, HKEY{});
    }
    return *this;
}

HKEY* RegKey::Put() {
    Close();
    return &m_key;
}

void RegKey::Close() {
    if (m_key != HKEY{}) RegCloseKey(std::exchange(m_key, HKEY{}));
}

}  // namespace platform
