#include "toolkit/AfterFirstPaint.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include "platform/core/Window.h"

namespace {

// Watches the widget's events for its first paint. A child of the widget, so
// that it goes with the widget if the window closes before it ever painted.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* widget, std::function<void()> work) : QObject(widget), m_work(std::move(work)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            watched->removeEventFilter(this);
            // The paint, and the flush of its frame to the display, finish
            // before the event loop comes to this.
            QTimer::singleShot(0, this, [this] {
                const std::function<void()> work = std::move(m_work);
                deleteLater();
                work();
            });
        }
        return false;
    }

private:
    std::function<void()> m_work;
    bool m_seen = false;
};

}  // namespace

void AfterFirstPaint(platform::Window& window, std::function<void()> work) {
    QWidget* widget = window.Widget();
    if (!widget) {
        work();
        return;
    }
    new FirstPaintWatch(widget, std::move(work));  // owned by the widget, deletes itself after the work
}
