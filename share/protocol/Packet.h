#pragma once
// The packets two copies of PeerAlbum exchange over one TCP connection.
//
// Every packet starts with a 6-byte header: the whole length (int32,
// little-endian, header included), a command high byte that is always 0 and a
// command low byte that is an ASCII character. A packet is at most 8192 bytes.
// Control packets are 7 bytes: the header and one payload byte nobody reads.
//
// Pure functions on byte vectors: no Qt, no sockets; any thread.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace share {

using Bytes = std::vector<std::uint8_t>;
// A complete packet seen where it lies (a read's bytes, an assembler's buffer).
using PacketView = std::span<const std::uint8_t>;

inline constexpr int kHeaderSize = 6;
inline constexpr int kMaxPacket = 8192;
inline constexpr int kMaxChunk = kMaxPacket - kHeaderSize;  // 8186 bytes of file data a packet
inline constexpr int kControlSize = 7;
inline constexpr int kTextField = 15;                       // address and user-name fields
inline constexpr int kEntrySize = 2 * kTextField;           // one address-book entry
inline constexpr int kDefaultPort = 2000;
inline constexpr std::size_t kFileBuffer = 1 << 20;        // stdio buffer of picture files being sent or received

// Command values as the receiver reads them: byte 4 * 256 + byte 5.
enum Command : std::uint16_t {
    PID_CONNECT = '0',
    PID_NAME_LIST = '1',
    PID_FILE_DATA = '2',
    PID_FILE_END = '3',
    PID_IP_LIST = '5',
    PID_REFUSE = '6',
    PID_FILE_NAME = '7',
    PID_IP_ENTRY = '8',
    PID_FILE_REQUEST = 'A',
};

// Reads and writes of little-endian int32 fields; the caller checks bounds.
std::int32_t ReadInt32(const std::uint8_t* p);
void WriteInt32(std::uint8_t* p, std::int32_t value);

// A 7-byte control packet of cmd (payload byte 0).
Bytes MakeControl(Command cmd);
// Header and payload as given; the length field is 6 + payload size. The
// caller keeps payloads within kMaxChunk.
Bytes MakePacket(Command cmd, const std::uint8_t* payload, std::size_t size);
Bytes MakePacket(Command cmd, std::string_view payload);
// PID_FILE_NAME from a server, and a server's PID_FILE_REQUEST answer:
// size (int32) then the name, 10 + n bytes.
Bytes MakeSizedName(Command cmd, std::int32_t size, std::string_view name);
// PID_IP_ENTRY: address and user name in 15-byte zero-padded fields (longer
// texts cut to 15 bytes), 36 bytes.
Bytes MakeIpEntry(std::string_view address, std::string_view userName);

// A text field of at most `width` bytes, ending at the first zero byte.
std::string FieldText(const std::uint8_t* p, std::size_t width);
// text cut to `width` bytes and padded with zero bytes to exactly `width`.
void PutField(std::uint8_t* p, std::size_t width, std::string_view text);

// The command of a complete packet (bytes 4 and 5); the caller ensures size >= 6.
std::uint16_t PacketCommand(PacketView packet);
// The payload of a complete packet, as text bytes (possibly with zeros).
std::string_view PacketPayload(PacketView packet);

// True for a name that stays inside the folder it is joined to: not empty,
// no '/' or '\\', not "." or "..", no control character (zero byte, line
// breaks, escapes, DEL). Names from the network are
// checked with it before they touch the file system.
bool IsPlainFileName(std::string_view name);

}  // namespace share
