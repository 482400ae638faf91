/*
 * Builds outgoing packets and takes received ones apart. The Make functions start from Header,
 * which returns a zeroed buffer with length and command already set, and write their payload from
 * byte 6 on. The reading functions check no bounds themselves: they count on a complete packet,
 * such as PacketAssembler hands out.
 */
#include "share/protocol/Packet.h"

#include <algorithm>
#include <cstring>

namespace share {

std::int32_t ReadInt32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift, since a byte of 0x80 or more shifted by
    // 24 would not fit an int. Bytes 24 00 00 00 give 36, FF FF FF FF gives -1.
    const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                            (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<std::int32_t>(v);
}

void WriteInt32(std::uint8_t* p, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    p[2] = static_cast<std::uint8_t>((v >> 16) & 0xFF);
    p[3] = static_cast<std::uint8_t>((v >> 24) & 0xFF);
}

namespace {

Bytes Header(Command cmd, std::size_t payloadSize) {
    Bytes packet(kHeaderSize + payloadSize, 0);
    WriteInt32(packet.data(), static_cast<std::int32_t>(packet.size()));
    packet[4] = 0;
    packet[5] = static_cast<std::uint8_t>(cmd & 0xFF);
    return packet;
}

}  // namespace

Bytes MakeControl(Command cmd) { return Header(cmd, 1); }

Bytes MakePacket(Command cmd, const std::uint8_t* payload, std::size_t size) {
    Bytes packet = Header(cmd, size);
    // An empty payload may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size > 0) std::memcpy(packet.data() + kHeaderSize, payload, size);
    return packet;
}

Bytes MakePacket(Command cmd, std::string_view payload) {
    return MakePacket(cmd, reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size());
}

Bytes MakeSizedName(Command cmd, std::int32_t size, std::string_view name) {
    Bytes packet = Header(cmd, 4 + name.size());
    WriteInt32(packet.data() + kHeaderSize, size);
    std::memcpy(packet.data() + kHeaderSize + 4, name.data(), name.size());
    return packet;
}

Bytes MakeIpEntry(std::string_view address, std::string_view userName) {
    Bytes packet = Header(PID_IP_ENTRY, kEntrySize);
    PutField(packet.data() + kHeaderSize, kTextField, address);
    PutField(packet.data() + kHeaderSize + kTextField, kTextField, userName);
    return packet;
}

std::string FieldText(const std::uint8_t* p, std::size_t width) {
    // Without a zero byte, find returns p + width, so a completely filled field comes back whole.
    const auto* end = std::find(p, p + width, std::uint8_t{0});
    return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p));
}

void PutField(std::uint8_t* p, std::size_t width, std::string_view text) {
    std::memset(p, 0, width);
    std::memcpy(p, text.data(), std::min(width, text.size()));
}

std::uint16_t PacketCommand(PacketView packet) {
    // Bytes 00 41 give 65, PID_FILE_REQUEST. A non-zero high byte gives at least 256, which equals
    // no Command value.
    return static_cast<std::uint16_t>(packet[4] * 256 + packet[5]);
}

std::string_view PacketPayload(PacketView packet) {
    return std::string_view(reinterpret_cast<const char*>(packet.data()) + kHeaderSize, packet.size() - kHeaderSize);
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        // As signed chars, bytes from 0x80 up would be negative and fail the 0x20 test; unsigned,
        // UTF-8 names pass.
        const auto byte = static_cast<unsigned char>(c);
        // Control characters (line breaks, terminal escapes) never make a file name.
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

}  // namespace share
