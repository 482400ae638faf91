#pragma once
// The test process's own top-level window: keeps every WM_COPYDATA record it
// is sent and answers each with the Checksum of its bytes.
#include "platform/core/Window.h"

#include <cstdint>
#include <vector>

namespace crossprocess_test {

struct ReceivedRecord {
    platform::HWND from = 0;
    platform::ULONG_PTR kind = 0;
    std::vector<std::uint8_t> bytes;
};

class RecordingWindow : public platform::Window {
public:
    const std::vector<ReceivedRecord>& Received() const { return m_received; }

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    std::vector<ReceivedRecord> m_received;
};

}  // namespace crossprocess_test
