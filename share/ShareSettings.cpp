#include "share/ShareSettings.h"

#include "platform/profile/Profile.h"

namespace share {

ShareSettings ShareSettings::Read(const std::string& path) {
    ShareSettings s;
    const int port = platform::GetPrivateProfileInt("COMMMGR", "PORT", 2000, path);
    s.port = static_cast<std::uint16_t>(port >= 1 && port <= 65535 ? port : 2000);
    platform::GetPrivateProfileString("COMMMGR", "ADDRESS", "", s.address, 64, path);
    platform::GetPrivateProfileString("COMMMGR", "TESTPEER", "127.0.0.1", s.testPeer, 64, path);
    return s;
}

}  // namespace share
