#include "media/view/LMultimedia.h"

#include <QMetaObject>
#include <QObject>

#include <atomic>

#include "imaging/ErrorCodes.h"
#include "media/Movie.h"
#include "media/view/MoviePlayerWindow.h"
#include "platform/core/Controls.h"
#include "platform/core/Window.h"

namespace imaging {

// Brings the playback thread's events to the user-interface thread. Each
// call that ends or replaces a run of play starts a new generation, so an
// end that was on its way when the user pressed Play again is dropped.
class LMultimedia::Relay {
public:
    std::atomic<unsigned> generation{0};
    QObject uiThread;  // lives in the user-interface thread; its queued calls end with it
};

LMultimedia::LMultimedia() : m_movie(std::make_unique<media::Movie>()), m_relay(std::make_unique<Relay>()) {
    m_movie->SetSinks(
        [this](std::shared_ptr<const Pixels> pixels) {
            if (m_window) m_window->SetPicture(std::move(pixels));
        },
        [this](int code) {
            const unsigned generation = m_relay->generation.load();
            QMetaObject::invokeMethod(
                &m_relay->uiThread, [this, generation, code] { OnEvent(generation, code); }, Qt::QueuedConnection);
        });
}

LMultimedia::~LMultimedia() {
    // Play ends before the window and the relay its thread reaches.
    m_movie->Free();
}

int LMultimedia::Create() {
    Free();
    return kSuccess;
}

int LMultimedia::Load(const std::string& file, int mode) {
    Free();
    if (mode != 0) return kErrorInvalidParameter;
    return m_movie->Load(file);
}

int LMultimedia::Free() {
    ++m_relay->generation;
    m_movie->Free();
    m_window.reset();
    return kSuccess;
}

bool LMultimedia::IsAllocated() const { return m_movie->IsLoaded(); }

int LMultimedia::CreateWin(platform::Window* parent, int id, platform::DWORD style, int x, int y, int cx, int cy) {
    if (!m_movie->IsLoaded()) return kErrorNoMovie;
    ++m_relay->generation;
    if (m_movie->IsPlaying()) m_movie->Pause();
    m_window.reset();
    auto window = std::make_unique<MoviePlayerWindow>();
    if (!window->Create(parent, id, (style & platform::WS_VISIBLE) != 0, x, y, cx, cy)) return kErrorNoWindow;
    m_window = std::move(window);
    m_movie->SetViewSize(cx, cy);
    m_movie->SetCurrentPos(m_movie->GetCurrentPos());  // shows the current frame
    return kSuccess;
}

platform::HWND LMultimedia::GetWindow() const { return m_window ? m_window->GetSafeHwnd() : 0; }

int LMultimedia::GetLength() const { return m_movie->Length(); }

int LMultimedia::Play() {
    ++m_relay->generation;
    return m_movie->Play();
}

int LMultimedia::Pause() {
    ++m_relay->generation;
    return m_movie->Pause();
}

int LMultimedia::Stop() {
    ++m_relay->generation;
    return m_movie->Stop();
}

bool LMultimedia::IsPlaying() { return m_movie->IsPlaying(); }

int LMultimedia::MarkClip(int from, int to) { return m_movie->MarkClip(from, to); }

int LMultimedia::GetBitmap(LBitmapBase& bitmap, int position) {
    Pixels pixels;
    const int result = m_movie->GetFrame(position, pixels);
    if (result != kSuccess) return result;
    return bitmap.SetPixels(std::move(pixels));
}

int LMultimedia::GetCurrentPos() { return m_movie->GetCurrentPos(); }

int LMultimedia::SetCurrentPos(int position) {
    ++m_relay->generation;
    return m_movie->SetCurrentPos(position);
}

int LMultimedia::SetVolume(int volume) { return m_movie->SetVolume(volume); }

int LMultimedia::SetBalance(int balance) { return m_movie->SetBalance(balance); }

int LMultimedia::SetRate(double rate) { return rate == 1.0 ? kSuccess : kErrorInvalidParameter; }

bool LMultimedia::EnableEventCallback(bool enable) {
    const bool previous = m_events;
    m_events = enable;
    return previous;
}

void LMultimedia::SetSoundDevice(const std::string& device) { m_movie->SetSoundDevice(device); }

int LMultimedia::EventCallback(int /*code*/) { return kSuccess; }

void LMultimedia::OnEvent(unsigned generation, int code) {
    if (generation != m_relay->generation.load()) return;
    // The run has ended: collect it, so IsPlaying is false in the callback.
    m_movie->IsPlaying();
    if (m_events) EventCallback(code);
}

}  // namespace imaging
