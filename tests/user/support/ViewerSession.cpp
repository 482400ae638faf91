#include "ViewerSession.h"

#include <gtest/gtest.h>

#include "Poll.h"

namespace kivo::usertest {

namespace {
constexpr const char* kMainCaption = "KIVOVIEW";
}

bool ViewerSession::Start() {
    if (!m_desktop.Start()) return false;
    if (!m_install.Prepare(m_desktop.Environment(QProcessEnvironment::systemEnvironment()))) return false;
    m_input = std::make_unique<UserInput>(m_install.Environment());
    m_viewer = m_install.Start("KivoView");
    if (!m_viewer->Running()) return false;
    // The capture start places the main window at the top-right corner and
    // shows the preview window below it.
    // The preview window is the caption-less one right below the main window.
    const bool placed = Eventually([&] {
        const auto main = MainWindow();
        if (!main || main->rect.right() != VirtualDesktop::kWidth - 1) return false;
        for (const auto& w : m_desktop.Windows(m_viewer->Pid()))
            if (w.name != kMainCaption && !w.overrideRedirect && w.rect.top() == main->rect.bottom() + 1 &&
                w.rect.right() == VirtualDesktop::kWidth - 1) {
                m_previewId = w.id;
                return true;
            }
        return false;
    });
    if (!placed) {
        m_desktop.Snapshot("start-failed");
        ADD_FAILURE() << "KivoView's windows did not come up placed";
        return false;
    }
    m_main = MainWindow()->rect;
    return true;
}

std::optional<ScreenWindow> ViewerSession::MainWindow() const {
    return m_desktop.WindowNamed(kMainCaption, m_viewer->Pid());
}

std::optional<ScreenWindow> ViewerSession::PreviewWindow() const {
    for (const auto& w : m_desktop.Windows(m_viewer->Pid()))
        if (w.id == m_previewId) return w;
    return std::nullopt;
}

std::vector<ScreenWindow> ViewerSession::OtherWindows() const {
    std::vector<ScreenWindow> out;
    const auto preview = PreviewWindow();
    for (const auto& w : m_desktop.Windows(m_viewer->Pid()))
        if (w.name != kMainCaption && !w.overrideRedirect && (!preview || w.id != preview->id)) out.push_back(w);
    return out;
}

QPoint ViewerSession::At(int x, int y) const {
    const auto main = MainWindow();
    const QPoint origin = main ? main->rect.topLeft() : m_main.topLeft();
    return origin + QPoint(x, y);
}

}  // namespace kivo::usertest
