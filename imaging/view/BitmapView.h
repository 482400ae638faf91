#pragma once
// The window of a picture view: paints through a callback and nothing else.
// User-interface thread.
#include <functional>

#include "platform/core/DeviceContext.h"
#include "platform/core/Window.h"

namespace imaging {

class BitmapView : public platform::Window {
public:
    // painter draws the whole client area on every WM_PAINT.
    explicit BitmapView(std::function<void(platform::DeviceContext&)> painter) : m_painter(std::move(painter)) {}

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    std::function<void(platform::DeviceContext&)> m_painter;
};

}  // namespace imaging
