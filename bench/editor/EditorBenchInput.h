#pragma once
// What the picture editor's benchmarks share: medians, milliseconds, and a
// click as a user's mouse makes it (events through the application's
// dispatch, never a handler called directly).
#include <QElapsedTimer>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace editorbench {

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

inline double Ms(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

inline void Click(QWidget* widget, QPoint at) {
    QTest::mouseMove(widget, at);
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

inline void Click(QWidget* widget) { Click(widget, widget->rect().center()); }

}  // namespace editorbench
