#include "CGalleryScreenshot.h"

#include <cstdio>

#include "CGalleryDlg.h"
#include "platform/core/Messages.h"

namespace {

// Where the main window goes: left on an 800 x 500 screen, leaving room for
// the popup on its right.
constexpr int kMainLeft = 40;
constexpr int kMainTop = 100;
// Waits for the windows to show up, 20 ms apart, at most 10 s in all.
constexpr int kPollMs = 20;
constexpr int kMaxPolls = 500;

}  // namespace

CGalleryScreenshot::CGalleryScreenshot(CGalleryDlg& dialog, std::string file)
    : m_dialog(dialog), m_file(std::move(file)) {
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &CGalleryScreenshot::Poll);
}

CGalleryScreenshot::~CGalleryScreenshot() = default;

void CGalleryScreenshot::Start() { QTimer::singleShot(0, this, &CGalleryScreenshot::Arrange); }

void CGalleryScreenshot::Arrange() {
    m_pDesktop = std::make_unique<platform::ScreenShotDesktop>();
    m_dialog.SetWindowPos(kMainLeft, kMainTop, 0, 0, platform::SWP_NOSIZE | platform::SWP_NOZORDER);
    m_dialog.OpenPhotoInfo();
    m_poll.start();
}

bool CGalleryScreenshot::AllExposed() const {
    const CPhotoInfoDlg* popup = m_dialog.PhotoInfo();
    return m_pDesktop->IsOnScreen() && platform::IsOnScreen(m_dialog) && popup && platform::IsOnScreen(*popup);
}

void CGalleryScreenshot::Poll() {
    if (AllExposed()) {
        Finish(true);
    } else if (++m_nPolls >= kMaxPolls) {
        std::fprintf(stderr, "KivoGallery: the windows did not appear on the screen; no screenshot taken\n");
        Finish(false);
    }
}

void CGalleryScreenshot::Finish(bool grab) {
    m_poll.stop();
    if (grab) {
        m_succeeded = platform::SaveScreenShot(m_file, *m_pDesktop, {&m_dialog, m_dialog.PhotoInfo()});
        if (!m_succeeded) std::fprintf(stderr, "KivoGallery: cannot write the screenshot to %s\n", m_file.c_str());
    }
    m_dialog.EndDialog(platform::IDOK);
}
