#include "toolkit/ScreenshotRun.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Messages.h"
#include "platform/core/Window.h"

namespace {
constexpr int kPollMs = 20;
}  // namespace

CScreenshotRun::CScreenshotRun(platform::Window& mainWindow, std::string file, Plan plan)
    : m_mainWindow(mainWindow), m_file(std::move(file)), m_plan(std::move(plan)) {
    m_poll.setInterval(kPollMs);
    QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { Poll(); });
}

CScreenshotRun::~CScreenshotRun() = default;

void CScreenshotRun::Start() {
    QTimer::singleShot(0, &m_poll, [this] {
        m_pDesktop = std::make_unique<platform::ScreenShotDesktop>();
        if (m_plan.arrange) m_plan.arrange();
        m_poll.start();
    });
}

bool CScreenshotRun::Ready() const {
    if (!m_pDesktop->IsOnScreen()) return false;
    const std::vector<const platform::Window*> windows = m_plan.windows();
    const auto onScreen = [](const platform::Window* window) { return window && platform::IsOnScreen(*window); };
    const bool shown = std::all_of(windows.begin(), windows.end(), onScreen);
    return shown && (!m_plan.ready || m_plan.ready());
}

void CScreenshotRun::Poll() {
    if (Ready() && ++m_nReadyPolls >= m_plan.readyPolls) {
        Finish(true);
    } else if (++m_nPolls >= m_plan.maxPolls) {
        std::fprintf(stderr, "%s: %s did not appear on the screen; no screenshot taken\n", m_plan.program.c_str(),
                     m_plan.awaited.c_str());
        Finish(false);
    }
}

void CScreenshotRun::Finish(bool grab) {
    m_poll.stop();
    if (grab) {
        m_succeeded = platform::SaveScreenShot(m_file, *m_pDesktop, m_plan.windows());
        if (!m_succeeded)
            std::fprintf(stderr, "%s: cannot write the screenshot to %s\n", m_plan.program.c_str(), m_file.c_str());
    }
    m_mainWindow.SendMessage(platform::WM_CLOSE);
}
