#include "platform/ipc/Frame.h"

namespace platform::ipc {
namespace {

void Put(std::uint8_t* at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t Get(const std::uint8_t* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    return value;
}

}  // namespace

std::array<std::uint8_t, kHeaderSize> EncodeHeader(const FrameHeader& h) {
    std::array<std::uint8_t, kHeaderSize> out{};
    Put(&out[0], kFrameMagic, 4);
    out[4] = static_cast<std::uint8_t>(h.type);
    Put(&out[8], h.payloadSize, 4);
    Put(&out[12], h.msg, 4);
    Put(&out[16], h.id, 8);
    Put(&out[24], static_cast<std::uint64_t>(h.handle), 8);
    Put(&out[32], static_cast<std::uint64_t>(h.wParam), 8);
    Put(&out[40], static_cast<std::uint64_t>(h.lParam), 8);
    Put(&out[48], static_cast<std::uint64_t>(h.dwData), 8);
    return out;
}

bool DecodeHeader(const std::uint8_t* bytes, FrameHeader& out, const char** why) {
    const char* fault = nullptr;
    FrameHeader h;
    const auto rawType = bytes[4];
    h.payloadSize = static_cast<std::uint32_t>(Get(bytes + 8, 4));
    h.msg = static_cast<UINT>(Get(bytes + 12, 4));
    h.id = Get(bytes + 16, 8);
    h.handle = static_cast<HWND>(Get(bytes + 24, 8));
    h.wParam = static_cast<WPARAM>(Get(bytes + 32, 8));
    h.lParam = static_cast<LPARAM>(Get(bytes + 40, 8));
    h.dwData = static_cast<ULONG_PTR>(Get(bytes + 48, 8));

    if (Get(bytes, 4) != kFrameMagic) {
        fault = "bad magic";
    } else if (bytes[5] != 0 || bytes[6] != 0 || bytes[7] != 0) {
        fault = "non-zero padding";
    } else if (rawType < static_cast<std::uint8_t>(FrameType::FindWindow) ||
               rawType > static_cast<std::uint8_t>(FrameType::Reply)) {
        fault = "unknown frame type";
    } else {
        h.type = static_cast<FrameType>(rawType);
        switch (h.type) {
        case FrameType::FindWindow:
            if (h.payloadSize > kMaxCaption) fault = "caption too long";
            break;
        case FrameType::Send:
            if (h.payloadSize > kMaxPayload) fault = "record too large";
            else if (h.payloadSize != 0 && h.msg != kCopyDataMessage) fault = "payload on a plain message";
            break;
        default:
            if (h.payloadSize != 0) fault = "payload on a frame that carries none";
            break;
        }
    }
    if (fault) {
        if (why) *why = fault;
        return false;
    }
    out = h;
    return true;
}

}  // namespace platform::ipc
