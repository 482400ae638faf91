#pragma once
// A screen of its own for one test: Xvfb on a free display number (it picks
// the number and reports it through -displayfd), openbox managing it, and an
// X connection of the test's own to look at windows and pixels.
#include <QImage>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "ChildProcess.h"

struct _XDisplay;

namespace kivo::usertest {

// A window as the X server has it: its place on the screen (the client area,
// without the window manager's frame), caption, owner and state.
struct ScreenWindow {
    unsigned long id = 0;
    QString name;
    qint64 pid = 0;       // _NET_WM_PID, 0 when not set
    QRect rect;           // root coordinates
    bool viewable = false;
    bool overrideRedirect = false;  // tool tips and popup menus
};

class VirtualDesktop {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 800;

    VirtualDesktop();
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    // False, with the reason added to the test's failures, when the server or
    // the window manager did not come up.
    bool Start();
    QString DisplayName() const { return m_display; }  // ":N"
    // The environment for programs on this screen: DISPLAY set, the xcb platform.
    QProcessEnvironment Environment(QProcessEnvironment base) const;

    // Every viewable window, top-level or not, whose owner is pid (or any
    // owner with pid 0), in stacking order from the bottom.
    std::vector<ScreenWindow> Windows(qint64 pid = 0) const;
    // The viewable window of pid with exactly this caption.
    std::optional<ScreenWindow> WindowNamed(const QString& name, qint64 pid = 0) const;
    // The viewable override-redirect windows (tool tips, popup menus).
    std::vector<ScreenWindow> Popups() const;

    QImage Grab(const QRect& rect) const;
    QImage GrabScreen() const { return Grab(QRect(0, 0, kWidth, kHeight)); }
    // Saves the whole screen as PNG under the test's picture folder and
    // returns the path (for looking at what the test saw).
    QString Snapshot(const QString& name) const;

private:
    void Collect(unsigned long window, int depth, std::vector<ScreenWindow>& out) const;
    bool ManagerRunning() const;

    std::unique_ptr<ChildProcess> m_server, m_manager;
    QString m_display;
    struct Closer {
        void operator()(_XDisplay* d) const;
    };
    std::unique_ptr<_XDisplay, Closer> m_x;
};

}  // namespace kivo::usertest
