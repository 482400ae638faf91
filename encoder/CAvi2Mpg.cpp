#include "CAvi2Mpg.h"

#include "encoder/EncoderMessages.h"
#include "platform/core/Window.h"

CAvi2Mpg::CAvi2Mpg() = default;

CAvi2Mpg::~CAvi2Mpg() = default;

void CAvi2Mpg::SetHWnd(platform::HWND hwnd) { m_hWnd.store(hwnd); }

int CAvi2Mpg::MakeMpgFromAvi(const char* aviPath, std::string& result) {
    if (!aviPath) return static_cast<int>(encoder::EncodeResult::BadArgument);
    encoder::AviToMpeg conversion;
    const platform::HWND window = m_hWnd.load();
    // Posted from this worker; the window's thread delivers them in order,
    // and drops them when the window is gone by then.
    const auto tell = [window](platform::UINT message, int count) {
        if (window) platform::PostMessage(window, message, static_cast<platform::WPARAM>(count), 0);
    };
    conversion.OnTotal([&tell](int total) { tell(encoder::WM_ENCODE_TOTAL, total); });
    conversion.OnProgress([&tell](int current) { tell(encoder::WM_ENCODE_PROGRESS, current); });
    std::string output;
    const encoder::EncodeResult outcome = conversion.Convert(aviPath, &output, m_cancel);
    if (outcome == encoder::EncodeResult::Ok) result = output;
    return static_cast<int>(outcome);
}
