#include "WindowRegistry.h"

#include <QCoreApplication>
#include <QVariant>
#include <cstdint>
#include <unistd.h>

#include "WindowTable.h"

namespace platform {

HWND AllocateHandle() {
    // The count lives on the application object, not in this file: a shared
    // library that carries its own copy of this layer (PicFx) then numbers its
    // windows in the same sequence, and a handle never names two widgets.
    static std::uint32_t fallback = 0;
    std::uint32_t next = ++fallback;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        next = app->property("kivo_last_hwnd").toUInt() + 1;
        app->setProperty("kivo_last_hwnd", next);
    }
    return (static_cast<HWND>(::getpid()) << 32) | next;
}

bool IsLocalHandle(HWND hwnd) { return hwnd != 0 && HandleProcess(hwnd) == ::getpid(); }

Window* FromHandle(HWND hwnd) { return WindowTable::Get().WindowOf(hwnd); }

QWidget* WidgetForHandle(HWND hwnd) { return WindowTable::Get().WidgetOf(hwnd); }

}  // namespace platform
