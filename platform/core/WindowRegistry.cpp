#include "WindowRegistry.h"

#include <unistd.h>

#include "WindowTable.h"

namespace platform {

HWND AllocateHandle() {
    static std::uint32_t next = 0;
    return (static_cast<HWND>(::getpid()) << 32) | ++next;
}

bool IsLocalHandle(HWND hwnd) { return hwnd != 0 && HandleProcess(hwnd) == ::getpid(); }

Window* FromHandle(HWND hwnd) { return WindowTable::Get().WindowOf(hwnd); }

QWidget* WidgetForHandle(HWND hwnd) { return WindowTable::Get().WidgetOf(hwnd); }

}  // namespace platform
