#pragma once
// The popup window a CSkinPopupMenu runs in: a frameless tool window that
// never takes the focus from the window it opens over, holds the mouse and
// takes every key typed in the program while it is open (so a typed character
// reaches it), and hands every message to the menu's procedure.
// User-interface thread only.
#include <functional>

#include "platform/core/Window.h"

class CSkinPopupWnd : public platform::Window {
public:
    // The menu's procedure for a message. It returns true when it handled
    // the message completely (set result), false to let the default
    // procedure run after it.
    using Procedure = std::function<bool(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam,
                                         platform::LRESULT& result)>;

    explicit CSkinPopupWnd(Procedure procedure);
    ~CSkinPopupWnd() override;

    // Makes the window at the screen rectangle, shows it without activating
    // it and takes the mouse and the program's keys. False when it cannot be made
    // or this object already has a window.
    bool Open(const platform::RECT& rect);
    // Gives back the mouse and the keys (those this window holds).
    void ReleaseInput();

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    // The widget went away without DestroyWindow (its owner deleted it): the
    // menu hears WM_DESTROY all the same, so its modal run ends.
    void OnWidgetDestroyed() override;

private:
    Procedure m_procedure;
    platform::HWND m_hwnd = 0;  // the open window's handle, kept to give its input back
};
