#pragma once
// A picture being sent, read straight into the PID_FILE_DATA packets that
// carry it: one vectored read fills the payloads of a block of packets, so a
// chunk costs neither a system call of its own nor a copy out of a file
// buffer. The packets are those a chunk-by-chunk read of the file gives:
// every one full (8186 bytes of payload) but the last, and no byte past the
// size the transfer started with. A file that shrinks, or a read that fails,
// ends the packets early.
//
// Not thread-safe; any one thread.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "share/protocol/Packet.h"

namespace share {

class ChunkReader {
public:
    using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
    // Packets read at once: 1 MB of them.
    static constexpr std::size_t kBlockPackets = 128;

    // Starts on an open file, of which `size` bytes are sent.
    void Start(File file, std::int64_t size);
    // Closes the file; Next has nothing more.
    void Stop();
    bool Active() const { return m_file != nullptr; }
    // The next packet, or an empty view when nothing more comes. Valid until
    // the next call of Next, ReadAhead, Start or Stop.
    PacketView Next();
    // When the block is used up, reads the next one now (the views handed
    // out are over then), so that the next Next finds it ready.
    void ReadAhead();

private:
    void Fill();

    File m_file{nullptr, &std::fclose};
    std::unique_ptr<std::uint8_t[]> m_block;  // kBlockPackets slots of kMaxPacket bytes
    std::size_t m_next = 0;                   // the next slot to hand out
    std::size_t m_filled = 0;                 // slots that hold a packet
    std::int64_t m_left = 0;                  // bytes of the file still to read
};

}  // namespace share
