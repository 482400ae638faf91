#pragma once
// KivoView as a user starts it: installed, on its own screen under openbox,
// on the built-in test camera, with the helpers its tests share: where its
// windows are, what they show, and the pointer positions of its buttons.
#include <QRect>

#include <memory>
#include <optional>

#include "ChildProcess.h"
#include "KivoInstall.h"
#include "UserInput.h"
#include "VirtualDesktop.h"

namespace kivo::usertest {

class ViewerSession {
public:
    ViewerSession() = default;
    ViewerSession(const ViewerSession&) = delete;
    ViewerSession& operator=(const ViewerSession&) = delete;

    // Screen, install and the program; true once the main window and the
    // preview window are placed and the live picture runs.
    bool Start();

    VirtualDesktop& Desktop() { return m_desktop; }
    const VirtualDesktop& Desktop() const { return m_desktop; }
    const KivoInstall& Install() const { return m_install; }
    const UserInput& Input() const { return *m_input; }
    ChildProcess& Program() { return *m_viewer; }

    std::optional<ScreenWindow> MainWindow() const;
    // The caption-less top-level window that shows the live picture.
    std::optional<ScreenWindow> PreviewWindow() const;
    // Other top-level windows of the program (dialogs, the picture view).
    std::vector<ScreenWindow> OtherWindows() const;
    // A point of the main window, from client coordinates.
    QPoint At(int x, int y) const;

private:
    VirtualDesktop m_desktop;
    KivoInstall m_install;
    std::unique_ptr<UserInput> m_input;
    std::unique_ptr<ChildProcess> m_viewer;
    QRect m_main;                  // the main window where Start found it
    unsigned long m_previewId = 0;  // the preview window's X window
};

}  // namespace kivo::usertest
