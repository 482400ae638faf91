#include "BitmapView.h"

#include "platform/core/Messages.h"

namespace imaging {

platform::LRESULT BitmapView::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) {
    switch (message) {
    case platform::WM_ERASEBKGND:
        return 1;  // WM_PAINT covers every pixel
    case platform::WM_PAINT:
        if (wParam != 0) m_painter(*reinterpret_cast<platform::DeviceContext*>(wParam));
        return 0;
    default:
        return Window::WindowProc(message, wParam, lParam);
    }
}

}  // namespace imaging
