#include "RecordingWindow.h"

#include "WindowPeerProtocol.h"

namespace crossprocess_test {

using namespace platform;

LRESULT RecordingWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA || lParam == 0) return Window::WindowProc(message, wParam, lParam);
    const auto& record = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    const auto* first = static_cast<const std::uint8_t*>(record.lpData);
    ReceivedRecord received{static_cast<HWND>(wParam), record.dwData, {}};
    if (first) received.bytes.assign(first, first + record.cbData);
    m_received.push_back(std::move(received));
    return Checksum(m_received.back().bytes);
}

}  // namespace crossprocess_test
