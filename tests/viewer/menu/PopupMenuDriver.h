#pragma once
// Drives a CSkinPopupMenu's modal run from a test: the actions run inside the
// menu's loop once its window is open and act as the user's mouse and keys
// would; a menu still open after a generous bound is closed so the test fails
// instead of hanging.
#include <functional>

#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "RealInput.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/core/WindowRegistry.h"
#include "viewer/menu/SkinPopupMenu.h"

namespace menu_test {

// The open menu's window; nullptr once it closed.
inline QWidget* MenuWidget(const CSkinPopupMenu& menu) { return platform::WidgetForHandle(menu.GetSafeHwnd()); }

// Client point in the middle of row `index` of an open (laid out) menu.
inline QPoint RowPoint(const CSkinPopupMenu& menu, std::size_t index) {
    const auto& item = menu.Items().at(index);
    return {10, item.top + item.height / 2};
}

// The user's mouse and keys on the open menu, in its client coordinates
// (points outside it too: the menu holds the mouse). Nothing once it closed.
inline void MouseMove(const CSkinPopupMenu& menu, QPoint at) {
    if (QWidget* widget = MenuWidget(menu)) kivo::test::MouseMove(widget, at);
}
inline void MousePress(const CSkinPopupMenu& menu, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    if (QWidget* widget = MenuWidget(menu)) kivo::test::MousePress(widget, at, button);
}
inline void MouseRelease(const CSkinPopupMenu& menu, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    if (QWidget* widget = MenuWidget(menu)) kivo::test::MouseRelease(widget, at, button);
}
inline void Type(const CSkinPopupMenu& menu, char typed) {
    if (QWidget* widget = MenuWidget(menu)) QTest::keyClick(widget, typed);
}
inline void Key(const CSkinPopupMenu& menu, Qt::Key key) {
    if (QWidget* widget = MenuWidget(menu)) QTest::keyClick(widget, key);
}

// A left click on a row: the mouse moves there, is pressed and released.
inline void ClickRow(const CSkinPopupMenu& menu, std::size_t index) {
    const QPoint point = RowPoint(menu, index);
    MouseMove(menu, point);
    MousePress(menu, point);
    MouseRelease(menu, point);  // the press may have closed it
}

// A left press just above and left of the menu, which closes it.
inline void PressOutside(const CSkinPopupMenu& menu) { MousePress(menu, {-1, -1}); }

// Lets go of the buttons a press left held on a menu that closed under it,
// so that the next run does not open under a held button.
inline void LetGoOfTheButtons() {
    const Qt::MouseButtons held = QGuiApplication::mouseButtons();
    if (held == Qt::NoButton) return;
    QWidget spot;
    spot.setGeometry(0, 0, 10, 10);
    spot.show();
    if (!QTest::qWaitForWindowExposed(&spot)) return;
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (held & button) QTest::mouseRelease(spot.windowHandle(), button, {}, QPoint(5, 5));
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
    QObject::connect(&start, &QTimer::timeout, [&] {
        if (QWidget* widget = MenuWidget(menu)) static_cast<void>(QTest::qWaitForWindowExposed(widget));
        actions();
    });
    start.start(0);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        run.timedOut = true;
        platform::SendMessage(menu.GetSafeHwnd(), platform::WM_CLOSE);
    });
    watchdog.start(30000);
    run.chosen = menu.Show(x, y);
    LetGoOfTheButtons();
    return run;
}

}  // namespace menu_test
