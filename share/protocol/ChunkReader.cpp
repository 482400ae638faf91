#include "share/protocol/ChunkReader.h"

#include <sys/uio.h>

#include <algorithm>
#include <cerrno>

namespace share {

namespace {

constexpr std::size_t kChunk = kMaxChunk;

}  // namespace

void ChunkReader::Start(File file, std::int64_t size) {
    m_file = std::move(file);
    m_left = std::max<std::int64_t>(size, 0);
    m_next = 0;
    m_filled = 0;
}

void ChunkReader::Stop() {
    m_file.reset();
    m_left = 0;
    m_next = 0;
    m_filled = 0;
}

PacketView ChunkReader::Next() {
    if (m_next >= m_filled) Fill();
    if (m_next >= m_filled) return {};
    const std::uint8_t* packet = m_block.get() + m_next++ * kMaxPacket;
    return {packet, static_cast<std::size_t>(ReadInt32(packet))};
}

void ChunkReader::ReadAhead() {
    if (m_next >= m_filled && m_left > 0) Fill();
}

void ChunkReader::Fill() {
    m_next = 0;
    m_filled = 0;
    if (!m_file || m_left <= 0) return;
    if (!m_block) m_block = std::make_unique_for_overwrite<std::uint8_t[]>(kBlockPackets * kMaxPacket);
    const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(m_left, kBlockPackets * kChunk));
    // Short reads go on where they stopped, so that every packet but the
    // file's last is full, as a chunk-by-chunk read would make it.
    std::size_t got = 0;
    while (got < want) {
        iovec pieces[kBlockPackets];
        int count = 0;
        for (std::size_t at = got; at < want; ++count) {
            const std::size_t offset = at % kChunk;
            const std::size_t size = std::min(kChunk - offset, want - at);
            pieces[count] = {m_block.get() + (at / kChunk) * kMaxPacket + kHeaderSize + offset, size};
            at += size;
        }
        const ssize_t n = ::readv(fileno(m_file.get()), pieces, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the file shrank, or cannot be read: what came is sent
        got += static_cast<std::size_t>(n);
    }
    m_left = got < want ? 0 : m_left - static_cast<std::int64_t>(got);
    m_filled = (got + kChunk - 1) / kChunk;
    for (std::size_t slot = 0; slot < m_filled; ++slot) {
        std::uint8_t* packet = m_block.get() + slot * kMaxPacket;
        const std::size_t payload = std::min(kChunk, got - slot * kChunk);
        WriteInt32(packet, static_cast<std::int32_t>(kHeaderSize + payload));
        packet[4] = 0;
        packet[5] = static_cast<std::uint8_t>(PID_FILE_DATA);
    }
}

}  // namespace share
