#include "share/protocol/PacketAssembler.h"

#include <algorithm>

namespace share {

PacketAssembler::Status PacketAssembler::Feed(const std::uint8_t* data, std::size_t size, std::vector<Bytes>& complete,
                                              ReadNote* note) {
    ReadNote local;
    local.firstPart = m_buffer.empty();
    local.readSize = static_cast<int>(size);
    m_buffer.insert(m_buffer.end(), data, data + size);

    bool first = true;
    std::size_t start = 0;
    Status status = Status::Ok;
    while (m_buffer.size() - start >= 4) {
        const std::int32_t length = ReadInt32(m_buffer.data() + start);
        if (first) {
            local.length = length;
            local.assembled = static_cast<int>(std::min<std::size_t>(m_buffer.size() - start,
                                                                     static_cast<std::size_t>(std::max(length, 0))));
            first = false;
        }
        if (length < kHeaderSize || length > kMaxPacket) {
            status = Status::BadLength;
            break;
        }
        const auto need = static_cast<std::size_t>(length);
        if (m_buffer.size() - start < need) break;
        complete.emplace_back(m_buffer.begin() + static_cast<std::ptrdiff_t>(start),
                              m_buffer.begin() + static_cast<std::ptrdiff_t>(start + need));
        start += need;
    }
    if (first && !m_buffer.empty()) local.assembled = static_cast<int>(m_buffer.size());
    if (status == Status::BadLength) {
        m_buffer.clear();
    } else {
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(start));
    }
    if (note) *note = local;
    return status;
}

}  // namespace share
