#pragma once
// Drives a CSkinPopupMenu's modal run from a test: the actions run inside the
// menu's loop once its window is open; a menu still open after a generous
// bound is closed so the test fails instead of hanging.
#include <functional>

#include <QTimer>

#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "viewer/menu/SkinPopupMenu.h"

namespace menu_test {

// Client point in the middle of row `index` of an open (laid out) menu.
inline platform::LPARAM RowPoint(const CSkinPopupMenu& menu, std::size_t index) {
    const auto& item = menu.Items().at(index);
    return platform::MAKELPARAM(10, item.top + item.height / 2);
}

inline platform::LRESULT Send(const CSkinPopupMenu& menu, platform::UINT message, platform::LPARAM point = 0,
                              platform::WPARAM wParam = 0) {
    return platform::SendMessage(menu.GetSafeHwnd(), message, wParam, point);
}

// A left click on a row: the mouse moves there, is pressed and released.
inline void ClickRow(const CSkinPopupMenu& menu, std::size_t index) {
    const platform::LPARAM point = RowPoint(menu, index);
    Send(menu, platform::WM_MOUSEMOVE, point);
    Send(menu, platform::WM_LBUTTONDOWN, point, platform::MK_LBUTTON);
    Send(menu, platform::WM_LBUTTONUP, point);
}

struct RunResult {
    int chosen = -1;
    bool timedOut = false;
};

// Shows the menu at (x, y) and runs `actions` inside its modal loop.
inline RunResult ShowAndDo(CSkinPopupMenu& menu, int x, int y, const std::function<void()>& actions) {
    RunResult run;
    // Local timers: neither can fire after this returns.
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] { actions(); });
    start.start(0);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        run.timedOut = true;
        platform::SendMessage(menu.GetSafeHwnd(), platform::WM_CLOSE);
    });
    watchdog.start(30000);
    run.chosen = menu.Show(x, y);
    return run;
}

}  // namespace menu_test
