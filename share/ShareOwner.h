#pragma once
// What the connections of the sharing program need from its window: the
// log, the records to the editor, the address-book request and word that a
// connection has ended. User-interface thread only.
#include <string>

#include "platform/core/WinTypes.h"
#include "share/protocol/Packet.h"
#include "share/protocol/TrafficLog.h"

namespace share {

class ShareOwner {
public:
    virtual ~ShareOwner() = default;
    // A line for the traffic log and the window log.
    virtual void Log(const std::string& line) = 0;
    // Sends a record to the editor synchronously; the editor's result, 0 without editor.
    virtual platform::LRESULT ToEditor(unsigned dwData, const Bytes& data) = 0;
    // The server connection with this id wants the editor's address book.
    virtual void BookWanted(int connectionId) = 0;
    // A connection to this address could not be made.
    virtual void ConnectFailed(const std::string& address) = 0;
    // A connection has ended and may be released once no handler of it runs.
    virtual void ConnectionEnded() = 0;
    virtual TrafficLog& Traffic() = 0;
};

}  // namespace share
