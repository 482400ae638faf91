#include "viewer/app/CViewerScreenshot.h"

#include <cstdio>

#include "viewer/app/CViewerDlg.h"

namespace {

constexpr int kPollMs = 20;
constexpr int kMaxPolls = 1500;  // 30 s in all
// Once both windows show, the picture runs this many polls (about a second
// and a half) so that the moving picture and its clock are on the screen.
constexpr int kLivePolls = 75;

}  // namespace

CViewerScreenshot::CViewerScreenshot(CViewerDlg& dialog, std::string file)
    : m_dialog(dialog), m_file(std::move(file)) {
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &CViewerScreenshot::Poll);
}

CViewerScreenshot::~CViewerScreenshot() = default;

void CViewerScreenshot::Start() {
    QTimer::singleShot(0, this, [this] {
        m_pDesktop = std::make_unique<platform::ScreenShotDesktop>();
        m_poll.start();
    });
}

void CViewerScreenshot::Poll() {
    const bool live = platform::IsOnScreen(m_dialog) && platform::IsOnScreen(m_dialog.Preview()) &&
                      m_dialog.Capture().m_nPreviewing == 1;
    if (live && ++m_nLivePolls >= kLivePolls) {
        Finish(true);
    } else if (++m_nPolls >= kMaxPolls) {
        std::fprintf(stderr, "KivoView: the live picture did not appear on the screen; no screenshot taken\n");
        Finish(false);
    }
}

void CViewerScreenshot::Finish(bool grab) {
    m_poll.stop();
    if (grab) {
        m_succeeded = platform::SaveScreenShot(m_file, *m_pDesktop, {&m_dialog, &m_dialog.Preview()});
        if (!m_succeeded) std::fprintf(stderr, "KivoView: cannot write the screenshot to %s\n", m_file.c_str());
    }
    m_dialog.SendMessage(platform::WM_CLOSE);
}
