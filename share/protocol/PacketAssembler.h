#pragma once
// Assembles packets from the bytes a connection receives, however the stream
// is cut into reads: a packet split over several reads comes out once, when
// its last byte has arrived, and bytes of a following packet that arrive with
// the end of the current one are kept for the next packet.
//
// Packets come out as views, not copies: a packet that lies whole in one read
// (every chunk of a download, read by read) is viewed where the read put it,
// and only the pieces of split packets are gathered in the assembler.
//
// A length field below 6 or above 8192 cannot be a packet of ours; Feed then
// reports BadLength and the caller closes the connection. The assembler never
// holds more than one packet and the bytes of one read beyond it.
//
// Not thread-safe; one assembler per connection.
#include <span>
#include <vector>

#include "share/protocol/Packet.h"

namespace share {

class PacketAssembler {
public:
    enum class Status { Ok, BadLength };

    // What a read did to the packet it started in, for the traffic log.
    struct ReadNote {
        bool firstPart = true;  // the read began a new packet
        int length = 0;         // that packet's length field (0 while fewer than 4 bytes are known)
        int assembled = 0;      // its bytes assembled after the read, at most its length
        int readSize = 0;       // bytes in the read
    };

    // Adds one read's bytes; appends every packet completed by them to
    // `complete` in order. The views point into `data` or into the
    // assembler: they stay valid while `data` does and until the next Feed.
    // `note` (optional) describes the read.
    Status Feed(const std::uint8_t* data, std::size_t size, std::vector<PacketView>& complete,
                ReadNote* note = nullptr);

    // Bytes held towards the next packet.
    std::size_t Pending() const { return m_buffer.size() - m_viewed; }

private:
    Bytes m_buffer;
    std::size_t m_viewed = 0;  // leading bytes of m_buffer still viewed by the last Feed's packets
};

}  // namespace share
