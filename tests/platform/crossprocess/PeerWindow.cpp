#include "PeerWindow.h"

#include "WindowPeerProtocol.h"

#include <QCoreApplication>

#include <cstring>
#include <vector>

namespace crossprocess_test {

using namespace platform;

namespace {

LRESULT SendRecord(HWND to, HWND from, ULONG_PTR kind, const void* data, std::size_t size) {
    COPYDATASTRUCT record;
    record.dwData = kind;
    record.cbData = static_cast<DWORD>(size);
    record.lpData = data;
    return platform::SendMessage(to, WM_COPYDATA, static_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&record));
}

}  // namespace

LRESULT PeerWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kMinimise:
        ShowWindow(SW_MINIMIZE);
        return IsIconic() ? 1 : 0;
    case kIsIconic:
        return IsIconic() ? 1 : 0;
    case kNotePost: {
        const std::uint64_t value = wParam;
        SendRecord(static_cast<HWND>(lParam), GetSafeHwnd(), kPostSeen, &value, sizeof value);
        return 0;
    }
    case WM_DESTROY:
        // The program's only window: its end is the program's end.
        PostQuitMessage(0);
        return Window::WindowProc(message, wParam, lParam);
    case WM_COPYDATA:
        return lParam ? OnCopyData(static_cast<HWND>(wParam), *reinterpret_cast<const COPYDATASTRUCT*>(lParam)) : 0;
    default:
        return Window::WindowProc(message, wParam, lParam);
    }
}

LRESULT PeerWindow::OnCopyData(HWND from, const COPYDATASTRUCT& record) {
    const auto* first = static_cast<const std::uint8_t*>(record.lpData);
    const std::vector<std::uint8_t> bytes(first, first + (first ? record.cbData : 0));
    switch (record.dwData) {
    case kChecksum:
        return Checksum(bytes);
    case kAskBack: {
        // Answered only once the sender's window has answered us, while its send still waits.
        const std::vector<std::uint8_t> reversed(bytes.rbegin(), bytes.rend());
        return SendRecord(from, GetSafeHwnd(), kReversed, reversed.data(), reversed.size()) + 1;
    }
    default:
        return 0;
    }
}

}  // namespace crossprocess_test
