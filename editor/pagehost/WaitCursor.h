#pragma once
// The wait cursor over a window for as long as the object lives.
#include "platform/core/Window.h"

namespace editor {

class WaitCursor {
public:
    explicit WaitCursor(platform::Window& window) : m_window(window) { m_window.SetCursor(platform::Cursor::Wait); }
    ~WaitCursor() { m_window.SetCursor(platform::Cursor::Arrow); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    platform::Window& m_window;
};

}  // namespace editor
