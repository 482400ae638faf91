#pragma once
// Little-endian reads from a byte span that never go past its end: a read
// outside gives 0 and marks the reader as failed, so a parser checks once
// after a group of reads instead of before each one.
#include <cstddef>
#include <cstdint>
#include <span>

namespace imaging::codecs {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool Has(std::size_t offset, std::size_t count) const {
        return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
    }
    std::uint8_t U8(std::size_t offset) { return Has(offset, 1) ? m_bytes[offset] : Fail<std::uint8_t>(); }
    std::uint16_t U16(std::size_t offset) {
        if (!Has(offset, 2)) return Fail<std::uint16_t>();
        return static_cast<std::uint16_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8));
    }
    std::uint32_t U32(std::size_t offset) {
        if (!Has(offset, 4)) return Fail<std::uint32_t>();
        return static_cast<std::uint32_t>(m_bytes[offset]) | (static_cast<std::uint32_t>(m_bytes[offset + 1]) << 8) |
               (static_cast<std::uint32_t>(m_bytes[offset + 2]) << 16) |
               (static_cast<std::uint32_t>(m_bytes[offset + 3]) << 24);
    }
    std::int32_t S32(std::size_t offset) { return static_cast<std::int32_t>(U32(offset)); }
    std::int16_t S16(std::size_t offset) { return static_cast<std::int16_t>(U16(offset)); }

    bool Failed() const { return m_failed; }
    std::size_t Size() const { return m_bytes.size(); }
    const std::uint8_t* Data() const { return m_bytes.data(); }

private:
    template <typename T>
    T Fail() {
        m_failed = true;
        return 0;
    }

    std::span<const std::uint8_t> m_bytes;
    bool m_failed = false;
};

}  // namespace imaging::codecs
