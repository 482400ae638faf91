#pragma once
// What the test peer program understands; shared by the peer and the tests.
#include "platform/core/WinTypes.h"

namespace ipc_test {

using platform::UINT;
using platform::ULONG_PTR;

inline constexpr UINT kWmClose = 0x0010;
inline constexpr UINT kWmUser = 0x0400;

// Sent messages.
inline constexpr UINT kPing = kWmUser + 1;        // answers lParam + 1
inline constexpr UINT kCallBack = kWmUser + 2;    // sends record kCallBackRecord "hello" to wParam; answers its answer + 1
inline constexpr UINT kFrontCount = kWmUser + 3;  // answers how often it was brought to the front
// Posted messages.
inline constexpr UINT kRecordPost = kWmUser + 10;  // remembers wParam
inline constexpr UINT kReportPosts = kWmUser + 11; // sends the remembered wParams (as 8-byte values) in record kPostList to wParam

// WM_COPYDATA records, by dwData.
inline constexpr ULONG_PTR kCountBytes = 1;     // answers cbData
inline constexpr ULONG_PTR kSumBytes = 2;       // answers the sum of the bytes
inline constexpr ULONG_PTR kEchoBack = 3;       // sends the same bytes as kEchoed to wParam; answers its answer + 1
inline constexpr ULONG_PTR kEchoed = 4;
inline constexpr ULONG_PTR kCallBackRecord = 5;
inline constexpr ULONG_PTR kPostList = 6;

// The peer's one window: its pid above, this number below.
inline constexpr platform::HWND kPeerWindowNumber = 1;

}  // namespace ipc_test
