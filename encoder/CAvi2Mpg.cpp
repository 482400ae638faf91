#include "CAvi2Mpg.h"

#include <QObject>

#include "encoder/EncoderMessages.h"
#include "platform/core/Window.h"

CAvi2Mpg::CAvi2Mpg() : m_bridge(std::make_unique<QObject>()) {}

CAvi2Mpg::~CAvi2Mpg() = default;

void CAvi2Mpg::SetHWnd(platform::HWND hwnd) { m_hWnd.store(hwnd); }

int CAvi2Mpg::MakeMpgFromAvi(const char* aviPath, std::string& result) {
    if (!aviPath) return static_cast<int>(encoder::EncodeResult::BadArgument);
    encoder::AviToMpeg conversion;
    conversion.OnTotal([this](int total) { SendTotal(total); });
    conversion.OnProgress([this](int current) { SendProgress(current); });
    std::string output;
    const encoder::EncodeResult outcome = conversion.Convert(aviPath, &output, m_cancel);
    if (outcome == encoder::EncodeResult::Ok) result = output;
    return static_cast<int>(outcome);
}

void CAvi2Mpg::SendTotal(int total) {
    if (!m_hWnd.load()) return;
    m_latest.store(0);
    QMetaObject::invokeMethod(
        m_bridge.get(),
        [this, total] {
            platform::SendMessage(m_hWnd.load(), encoder::WM_ENCODE_TOTAL, static_cast<platform::WPARAM>(total), 0);
        },
        Qt::QueuedConnection);
}

void CAvi2Mpg::SendProgress(int current) {
    if (!m_hWnd.load()) return;
    m_latest.store(current);
    if (m_progressQueued.exchange(true)) return;  // the queued call will carry this count
    QMetaObject::invokeMethod(
        m_bridge.get(),
        [this] {
            m_progressQueued.store(false);
            platform::SendMessage(m_hWnd.load(), encoder::WM_ENCODE_PROGRESS,
                                  static_cast<platform::WPARAM>(m_latest.load()), 0);
        },
        Qt::QueuedConnection);
}
