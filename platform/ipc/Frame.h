#pragma once
// The frames that travel between the hubs of two processes of one user.
//
// Every frame is a fixed 56-byte little-endian header followed by
// payloadSize bytes:
//   offset 0  u32 magic "KVM1"     offset 16  u64 id (echoed by the reply)
//   offset 4  u8  type             offset 24  i64 handle
//   offset 5  u8[3] zero           offset 32  u64 wParam
//   offset 8  u32 payloadSize      offset 40  i64 lParam (a reply's result)
//   offset 12 u32 msg              offset 48  u64 dwData
// Only a window lookup (the caption) and a sent WM_COPYDATA (the record's
// bytes) carry a payload.
#include "platform/core/WinTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::ipc {

// The message whose lParam points at a COPYDATASTRUCT; its bytes are copied.
inline constexpr UINT kCopyDataMessage = 0x004A;

inline constexpr std::size_t kHeaderSize = 56;
inline constexpr std::uint32_t kFrameMagic = 0x314D564BU;  // "KVM1" read as little-endian
// Largest record a WM_COPYDATA may carry between processes.
inline constexpr std::uint32_t kMaxPayload = 16U * 1024U * 1024U;
// Largest caption a window lookup may carry.
inline constexpr std::uint32_t kMaxCaption = 4096U;

enum class FrameType : std::uint8_t {
    FindWindow = 1,    // payload: caption; reply: the handle or 0
    Send = 2,          // reply: the receiver's result
    Post = 3,          // no reply
    BringToFront = 4,  // reply: 1 or 0
    IsWindow = 5,      // reply: 1 or 0
    Reply = 6,         // lParam: the result of request id
};

struct FrameHeader {
    FrameType type = FrameType::Reply;
    UINT msg = 0;
    std::uint64_t id = 0;
    HWND handle = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    ULONG_PTR dwData = 0;
    std::uint32_t payloadSize = 0;
};

struct Frame {
    FrameHeader header;
    std::vector<std::uint8_t> payload;
};

// The wire form of a header. The caller sends payloadSize bytes after it.
std::array<std::uint8_t, kHeaderSize> EncodeHeader(const FrameHeader& header);

// Whether a header read from the socket is one we accept (known type, zero
// padding, a payload only where one belongs and within its bound). On false,
// *why names the fault.
bool DecodeHeader(const std::uint8_t* bytes, FrameHeader& out, const char** why);

}  // namespace platform::ipc
