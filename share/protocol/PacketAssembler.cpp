#include "share/protocol/PacketAssembler.h"

#include <algorithm>

namespace share {

PacketAssembler::Status PacketAssembler::Feed(const std::uint8_t* data, std::size_t size,
                                              std::vector<PacketView>& complete, ReadNote* note) {
    // The last Feed's views are over now: what they showed can go.
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_viewed));
    m_viewed = 0;

    ReadNote local;
    local.firstPart = m_buffer.empty();
    local.readSize = static_cast<int>(size);
    // A read that starts a packet is looked at where it lies; bytes that
    // continue a split packet join it in the buffer first.
    const bool inPlace = m_buffer.empty();
    if (!inPlace) m_buffer.insert(m_buffer.end(), data, data + size);
    const std::uint8_t* bytes = inPlace ? data : m_buffer.data();
    const std::size_t count = inPlace ? size : m_buffer.size();

    bool first = true;
    std::size_t start = 0;
    Status status = Status::Ok;
    while (count - start >= 4) {
        const std::int32_t length = ReadInt32(bytes + start);
        if (first) {
            local.length = length;
            local.assembled =
                static_cast<int>(std::min<std::size_t>(count - start, static_cast<std::size_t>(std::max(length, 0))));
            first = false;
        }
        if (length < kHeaderSize || length > kMaxPacket) {
            status = Status::BadLength;
            break;
        }
        const auto need = static_cast<std::size_t>(length);
        if (count - start < need) break;
        complete.emplace_back(bytes + start, need);
        start += need;
    }
    if (first && count > 0) local.assembled = static_cast<int>(count);
    if (inPlace) {
        // Only the start of a packet still to come is kept.
        if (status == Status::Ok) m_buffer.assign(data + start, data + size);
    } else {
        // Kept until the next Feed, for the views handed out above.
        m_viewed = status == Status::Ok ? start : m_buffer.size();
    }
    if (note) *note = local;
    return status;
}

}  // namespace share
