#pragma once
// Waiting in tests for something the event loop brings about: a window
// message, a process's end, a file written by a timer.
#include <QCoreApplication>
#include <QElapsedTimer>

namespace kivo::test {

// Runs the event loop until pred() holds; false when ms milliseconds pass first.
template <typename Pred>
bool WaitUntil(Pred pred, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace kivo::test
