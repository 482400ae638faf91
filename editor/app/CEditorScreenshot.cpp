/*
 * Start waits for the event loop, then lays the desktop and starts the timer; Poll counts until
 * the dialog has shown long enough or time is up, and Finish ends the run either way.
 */
#include "editor/app/CEditorScreenshot.h"

#include <cstdio>

#include "editor/app/CEditorDlg.h"

namespace {

constexpr int kPollMs = 20;
constexpr int kMaxPolls = 1500;  // 30 s in all
// Once the window shows, it gets this many polls (half a second) to paint.
constexpr int kShownPolls = 25;

}  // namespace

CEditorScreenshot::CEditorScreenshot(CEditorDlg& dialog, std::string file)
    : m_dialog(dialog), m_file(std::move(file)) {
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &CEditorScreenshot::Poll);
}

CEditorScreenshot::~CEditorScreenshot() = default;

void CEditorScreenshot::Start() {
    QTimer::singleShot(0, this, [this] {
        m_pDesktop = std::make_unique<platform::ScreenShotDesktop>();
        m_poll.start();
    });
}

void CEditorScreenshot::Poll() {
    // Shown polls are not reset if the window vanishes in between. Those short of kShownPolls also
    // count towards kMaxPolls.
    if (platform::IsOnScreen(m_dialog) && ++m_nShownPolls >= kShownPolls) {
        Finish(true);
    } else if (++m_nPolls >= kMaxPolls) {
        std::fprintf(stderr, "KivoEdit: the main window did not appear on the screen; no screenshot taken\n");
        Finish(false);
    }
}

void CEditorScreenshot::Finish(bool grab) {
    m_poll.stop();
    if (grab) {
        m_succeeded = platform::SaveScreenShot(m_file, *m_pDesktop, {&m_dialog});
        if (!m_succeeded) std::fprintf(stderr, "KivoEdit: cannot write the screenshot to %s\n", m_file.c_str());
    }
    // Sent after a failure too, so that the dialog's modal loop ends and the caller can ask
    // Succeeded.
    m_dialog.SendMessage(platform::WM_CLOSE);
}
