#pragma once
// The mouse as the window system drives it: every event enters through the
// widget's top-level window, so Qt itself picks the widget under the pointer,
// sends enter and leave, turns a quick second press into a double click and
// dispatches through the application (its filters, then the widget, then its
// parents while they ignore it). Positions are in the widget's coordinates;
// the widget's window must be shown.
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace kivo::test {

inline QWindow* WindowOf(QWidget* widget) { return widget->window()->windowHandle(); }
inline QPoint InWindow(QWidget* widget, QPoint at) { return widget->mapTo(widget->window(), at); }

inline void MouseMove(QWidget* widget, QPoint at) { QTest::mouseMove(WindowOf(widget), InWindow(widget, at)); }
inline void MousePress(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(WindowOf(widget), button, {}, InWindow(widget, at));
}
inline void MouseRelease(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(WindowOf(widget), button, {}, InWindow(widget, at));
}
// A move to the place, then a press and a release there.
inline void Click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    MouseMove(widget, at);
    MousePress(widget, at, button);
    MouseRelease(widget, at, button);
}
// A move to the place, then two quick clicks there.
inline void DoubleClick(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    MouseMove(widget, at);
    QTest::mouseDClick(WindowOf(widget), button, {}, InWindow(widget, at));
}

}  // namespace kivo::test
