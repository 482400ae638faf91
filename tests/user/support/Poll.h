#pragma once
// Waiting for something a separate program brings about: the condition is
// looked at every 40 ms until it holds or the deadline passes. The pause only
// spaces the looks; the condition is what the test checks.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace kivo::usertest {

constexpr int kDeadlineMs = 30000;

template <typename Pred>
bool Eventually(Pred pred, int ms = kDeadlineMs) {
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(40);
    }
    return true;
}

}  // namespace kivo::usertest
