#pragma once
// What a program's --screenshot run needs from the window system: a plain
// desktop beneath its windows, whether a window is on the screen yet, and a
// picture of the whole screen in a PNG file. UI thread; a QApplication must
// exist.
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace platform {

class Window;

// A window of one dark slate colour covering the primary screen, beneath
// every other window, for as long as this object lives. Without a screen
// nothing is shown.
class ScreenShotDesktop {
public:
    ScreenShotDesktop();
    ~ScreenShotDesktop();
    ScreenShotDesktop(const ScreenShotDesktop&) = delete;
    ScreenShotDesktop& operator=(const ScreenShotDesktop&) = delete;

    // Whether the desktop has been put on the screen by the window system.
    bool IsOnScreen() const;
    // Paints it now (SaveScreenShot does this).
    void Repaint();

private:
    std::unique_ptr<QWidget> m_widget;
};

// Whether the window is shown and the window system has put it on the screen.
bool IsOnScreen(const Window& window);

// Paints the desktop and the windows now, so the picture holds their
// finished pixels, and writes the whole primary screen to file as PNG.
// False when there is no screen or the file cannot be written.
bool SaveScreenShot(const std::string& file, ScreenShotDesktop& desktop, const std::vector<const Window*>& windows);

}  // namespace platform
