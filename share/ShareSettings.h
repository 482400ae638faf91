#pragma once
// The sharing program's settings, from <Config>/Config.ini section [COMMMGR]:
//
//   SHOW      traffic-log level (read by TrafficLog at every entry)
//   PORT      TCP port listened on and connected to; default 2000
//   ADDRESS   dotted address to listen on and to connect from; default empty:
//             listen on every address, connect from any. A test and
//             multi-homing aid: two copies on one machine use 127.0.0.2 and
//             127.0.0.3, and a machine with several networks can serve one.
//   TESTPEER  the address the CONNECT button connects to; default 127.0.0.1
//
// The program never writes the file. Read once at start.
#include <cstdint>
#include <string>

namespace share {

struct ShareSettings {
    std::uint16_t port = 2000;
    std::string address;
    std::string testPeer = "127.0.0.1";

    // The settings of the file at path; missing or unusable values keep
    // their defaults (a port outside 1..65535 is 2000).
    static ShareSettings Read(const std::string& path);
};

}  // namespace share
