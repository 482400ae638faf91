/*
 * Runs a read loop on its own thread until Stop sets the flag or the source reports Lost.
 */
#include "capture/CaptureThread.h"

#include <memory>

namespace capture {

// m_thread is declared last, so the flag and both callbacks exist before Run starts.
CaptureThread::CaptureThread(FrameSource& source, FrameCallback onFrame, LostCallback onLost)
    : m_source(source), m_onFrame(std::move(onFrame)), m_onLost(std::move(onLost)), m_thread([this] { Run(); }) {}

CaptureThread::~CaptureThread() { Stop(); }

void CaptureThread::Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

void CaptureThread::Run() {
    while (!m_stop.load()) {
        // A new Frame each pass, since receivers may still hold the previous one.
        auto frame = std::make_shared<Frame>();
        switch (m_source.Read(*frame)) {
        case ReadResult::Frame:
            m_onFrame(std::move(frame));
            break;
        case ReadResult::Retry:
            break;
        case ReadResult::Lost:
            if (!m_stop.load()) m_onLost();
            return;
        }
    }
}

}  // namespace capture
