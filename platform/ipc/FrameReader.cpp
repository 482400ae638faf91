#include "platform/ipc/FrameReader.h"

namespace platform::ipc {

void FrameReader::Append(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    // Drop the consumed front before growing, so a busy connection does not
    // keep every frame it ever carried.
    if (m_start > 0 && (m_start == m_data.size() || m_start >= m_data.size() / 2)) {
        m_data.erase(m_data.begin(), m_data.begin() + static_cast<std::ptrdiff_t>(m_start));
        m_start = 0;
    }
    m_data.insert(m_data.end(), data, data + size);
}

void FrameReader::Discard(const std::string& why) {
    m_error = why.empty() ? "discarded" : why;
    m_data.clear();
    m_start = 0;
}

bool FrameReader::HasFrame() const {
    if (!m_error.empty()) return false;
    if (Buffered() < kHeaderSize) return false;
    FrameHeader header;
    if (!DecodeHeader(m_data.data() + m_start, header, nullptr)) return true;
    return Buffered() - kHeaderSize >= header.payloadSize;
}

FrameReader::Status FrameReader::Next(Frame& out) {
    if (!m_error.empty()) return Status::Bad;
    if (Buffered() < kHeaderSize) return Status::NeedMore;
    FrameHeader header;
    const char* why = nullptr;
    if (!DecodeHeader(m_data.data() + m_start, header, &why)) {
        m_error = why;
        return Status::Bad;
    }
    if (Buffered() - kHeaderSize < header.payloadSize) return Status::NeedMore;
    const auto* payload = m_data.data() + m_start + kHeaderSize;
    out.header = header;
    out.payload.assign(payload, payload + header.payloadSize);
    m_start += kHeaderSize + header.payloadSize;
    if (m_start == m_data.size()) {
        m_data.clear();
        m_start = 0;
    }
    return Status::Ready;
}

}  // namespace platform::ipc
