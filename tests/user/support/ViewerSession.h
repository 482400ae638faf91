#pragma once
// KivoView as a user starts it: installed, on its own screen under openbox,
// on the built-in test camera, with the helpers its tests share: where its
// windows are, what they show, and the pointer positions of its buttons.
#include <optional>

#include "ProgramSession.h"

namespace kivo::usertest {

class ViewerSession : public ProgramSession {
public:
    ViewerSession();

    // Screen, install and the program; true once the main window and the
    // preview window are placed and the live picture runs.
    bool Start();

    // The caption-less top-level window that shows the live picture (not
    // one of OtherWindows).
    std::optional<ScreenWindow> PreviewWindow() const;

private:
    unsigned long m_previewId = 0;  // the preview window's X window
};

}  // namespace kivo::usertest
