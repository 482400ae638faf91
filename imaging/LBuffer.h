#pragma once
// A block of bytes that owns its memory: the row buffer of GetRow/PutRow.
// Thread: one thread at a time per buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace imaging {

class LBuffer {
public:
    LBuffer() = default;
    // A buffer of size bytes, all zero.
    explicit LBuffer(std::size_t size) : m_bytes(size, 0) {}

    // The bytes, valid until the next call that resizes the buffer (Copy,
    // GetRow into it, Free); nullptr when the buffer is empty. Lock and Unlock
    // only mark the span of use: the memory never moves while nobody resizes it.
    std::uint8_t* Lock() { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    const std::uint8_t* Lock() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    int Unlock() const { return 1; }
    std::size_t GetSize() const { return m_bytes.size(); }
    // Replaces the contents with a copy of size bytes from data. Returns 1, or
    // kErrorInvalidParameter (buffer unchanged) for null data with a size.
    int Copy(const void* data, std::size_t size);
    void Free() { m_bytes.clear(); }

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    std::vector<std::uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace imaging

using imaging::LBuffer;
