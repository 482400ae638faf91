#pragma once
// What the window peer program understands; shared by the peer and the tests.
#include "platform/core/Messages.h"

#include <cstdint>
#include <span>

namespace crossprocess_test {

using platform::UINT;
using platform::ULONG_PTR;
using platform::WM_USER;

// Sent to the peer's window.
inline constexpr UINT kMinimise = WM_USER + 1;  // minimises the window; answers 1 when it is minimised
inline constexpr UINT kIsIconic = WM_USER + 2;  // answers 1 when the window is minimised, else 0
// Posted to the peer's window.
inline constexpr UINT kNotePost = WM_USER + 10;  // sends record kPostSeen (wParam as 8 bytes) to the window in lParam

// WM_COPYDATA records, by dwData. wParam names the sender's window.
inline constexpr ULONG_PTR kChecksum = 1;  // answers Checksum of the bytes
inline constexpr ULONG_PTR kAskBack = 2;   // sends the bytes reversed as kReversed to wParam; answers its answer + 1
inline constexpr ULONG_PTR kReversed = 3;
inline constexpr ULONG_PTR kPostSeen = 4;

// FNV-1a over the bytes: any change, reordering or loss of a byte shows.
inline std::uint32_t Checksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t hash = 2166136261u;
    for (const std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace crossprocess_test
