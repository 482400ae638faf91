#pragma once
// Runs the thread's event loop until pred() holds, sleeping while nothing
// comes (a busy wait would take a CPU from the processes being measured);
// false after ms milliseconds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace sharebench {

template <typename Pred>
bool RunUntil(Pred pred, int ms = 120000) {
    QElapsedTimer clock;
    clock.start();
    QTimer wake;  // to look at the clock while nothing comes
    wake.start(100);
    while (!pred()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace sharebench
