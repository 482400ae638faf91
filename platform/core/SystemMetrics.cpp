#include "platform/core/SystemMetrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {
namespace {

RECT ToRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

const QScreen* PrimaryScreen() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr; }

}  // namespace

int GetSystemMetrics(int index) {
    const RECT screen = GetScreenRect();
    switch (index) {
    case SM_CXSCREEN: return screen.Width();
    case SM_CYSCREEN: return screen.Height();
    default: return 0;
    }
}

RECT GetScreenRect() {
    const QScreen* screen = PrimaryScreen();
    return screen ? ToRect(screen->geometry()) : RECT{0, 0, 1024, 768};
}

RECT GetWorkArea() {
    const QScreen* screen = PrimaryScreen();
    return screen ? ToRect(screen->availableGeometry()) : RECT{0, 0, 1024, 768};
}

int GetLogPixelsY() {
    const QScreen* screen = PrimaryScreen();
    return screen ? static_cast<int>(screen->logicalDotsPerInchY() + 0.5) : 96;
}

}  // namespace platform
