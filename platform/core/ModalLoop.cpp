#include "ModalLoop.h"

#include <QEventLoop>

#include "WindowRegistry.h"
#include "WindowTable.h"

namespace platform {

bool RunModalLoop(HWND hwnd) {
    if (!WidgetForHandle(hwnd)) return false;
    bool destroyed = false;
    QEventLoop loop;
    // The handle is retired the moment the window is destroyed, also when
    // its widget is deleted later or by its parent.
    QObject::connect(&WindowTable::Get(), &WindowTable::Retired, &loop, [&](HWND gone) {
        if (gone != hwnd) return;
        destroyed = true;
        loop.exit(0);
    });
    // A quit already asked for ends the run at once: exec returns without
    // running when the application is on its way out.
    loop.exec();
    return destroyed;
}

}  // namespace platform
