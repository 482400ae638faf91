#pragma once
// The player window: a child window that shows the newest picture handed to
// it, fitted in with its shape kept, black around it. SetPicture may be
// called from any thread; it keeps the newest picture only and asks the
// user-interface thread for one repaint, so a busy interface drops pictures
// instead of queueing them.
#include <memory>
#include <mutex>

#include <QObject>

#include "imaging/Pixels.h"
#include "platform/core/WinTypes.h"

namespace platform {
class Window;
}  // namespace platform

namespace imaging {

class BitmapView;

class MoviePlayerWindow {
public:
    MoviePlayerWindow();
    ~MoviePlayerWindow();
    MoviePlayerWindow(const MoviePlayerWindow&) = delete;
    MoviePlayerWindow& operator=(const MoviePlayerWindow&) = delete;

    // Makes the window (user-interface thread); false when it cannot be made.
    bool Create(platform::Window* parent, int id, bool visible, int x, int y, int cx, int cy);
    platform::HWND GetSafeHwnd() const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Any thread.
    void SetPicture(std::shared_ptr<const Pixels> pixels);
    // The picture shown next (for tests).
    std::shared_ptr<const Pixels> Picture() const;

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const Pixels> m_picture;
    bool m_repaintAsked = false;
    int m_width = 0;
    int m_height = 0;
    QObject m_uiThread;  // queued repaints run in its thread, and end with it
    std::unique_ptr<BitmapView> m_view;
};

}  // namespace imaging
