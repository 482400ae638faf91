/*
 * Answers the records that arrive as WM_COPYDATA straight from the window procedure, keeping just
 * the first offered file and whether the latest progress text equals its size.
 */
#include "NullEditor.h"

#include "share/protocol/ClientSession.h"
#include "share/protocol/Packet.h"

using namespace platform;

namespace sharebench {

LRESULT NullEditor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA || !lParam) return Window::WindowProc(message, wParam, lParam);
    const auto& record = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    const auto* data = static_cast<const std::uint8_t*>(record.lpData);
    const std::size_t size = data ? record.cbData : 0;
    switch (record.dwData) {
    case share::REC_ACCEPT_PROMPT:
        return 1;
    case share::REC_FILE_NAME:
        // The first four bytes are the size, kept as decimal text because progress arrives as
        // text: 52428800 becomes "52428800". Shorter records are not counted.
        if (size >= 4 && names++ == 0) {
            firstSize = std::to_string(share::ReadInt32(data));
            firstName.assign(reinterpret_cast<const char*>(data) + 4, size - 4);
        }
        return 0;
    case share::REC_FILE_REQUEST:
        complete = std::string_view(reinterpret_cast<const char*>(data), size) == firstSize;
        return 0;
    default:
        return 0;
    }
}

}  // namespace sharebench
