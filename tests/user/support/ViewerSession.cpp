#include "ViewerSession.h"

#include <gtest/gtest.h>

#include "Poll.h"

namespace kivo::usertest {

namespace {
constexpr const char* kMainCaption = "KIVOVIEW";
}

ViewerSession::ViewerSession() : ProgramSession("KivoView", kMainCaption) {}

bool ViewerSession::Start() {
    if (!Prepare() || !StartProgram()) return false;
    // The capture start places the main window at the top-right corner and
    // shows the preview window below it.
    // The preview window is the caption-less one right below the main window.
    const bool placed = Eventually([&] {
        const auto main = MainWindow();
        if (!main || main->rect.right() != VirtualDesktop::kWidth - 1) return false;
        for (const auto& w : OtherWindows())
            if (w.rect.top() == main->rect.bottom() + 1 && w.rect.right() == VirtualDesktop::kWidth - 1) {
                m_previewId = w.id;
                return true;
            }
        return false;
    });
    if (!placed) {
        Desktop().Snapshot("start-failed");
        ADD_FAILURE() << "KivoView's windows did not come up placed";
        return false;
    }
    KeepOutOfOthers(m_previewId);
    return true;
}

std::optional<ScreenWindow> ViewerSession::PreviewWindow() const {
    for (const auto& w : Desktop().Windows(Program().Pid()))
        if (w.id == m_previewId) return w;
    return std::nullopt;
}

}  // namespace kivo::usertest
