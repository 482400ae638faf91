#include "MessageFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

#include "InputMessage.h"
#include "Window.h"
#include "WindowTable.h"

namespace platform {

namespace {

// What tells one input event from the next. Qt offers an event the widget
// ignores to each parent in turn (a mouse or wheel event as a copy, a key
// event as the same object, and each of them to the application's filters
// again); these deliveries carry the same values to an ancestor of the widget
// that had the event first. The address of an event says nothing: Qt makes
// consecutive events in the same place on its stack.
struct Delivery {
    QEvent::Type type = QEvent::None;
    quint64 timestamp = 0;
    QPointF global;
    int buttonOrKey = 0;
    int buttons = 0;
    int modifiers = 0;

    static Delivery Of(const QEvent& event) {
        Delivery d;
        d.type = event.type();
        if (const auto* input = dynamic_cast<const QInputEvent*>(&event)) {
            d.timestamp = input->timestamp();
            d.modifiers = static_cast<int>(input->modifiers());
        }
        if (const auto* mouse = dynamic_cast<const QMouseEvent*>(&event)) {
            d.global = mouse->globalPosition();
            d.buttonOrKey = static_cast<int>(mouse->button());
            d.buttons = static_cast<int>(mouse->buttons());
        } else if (const auto* wheel = dynamic_cast<const QWheelEvent*>(&event)) {
            d.global = wheel->globalPosition();
            d.buttonOrKey = wheel->angleDelta().y();
            d.buttons = static_cast<int>(wheel->buttons());
        } else if (const auto* key = dynamic_cast<const QKeyEvent*>(&event)) {
            d.buttonOrKey = key->key();
        }
        return d;
    }
    bool operator==(const Delivery&) const = default;
};

class MessageFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        MSG msg;
        if (!watched->isWidgetType() || !TranslateInput(*event, msg)) return false;
        auto* widget = static_cast<QWidget*>(watched);
        const Delivery delivery = Delivery::Of(*event);
        if (IsPassedOn(widget, delivery)) return false;
        m_first = widget;
        m_delivery = delivery;

        WindowTable& table = WindowTable::Get();
        msg.hwnd = table.HandleOf(widget);
        msg.pt = Window::GetCursorPos();
        for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            Window* window = table.WindowOf(table.HandleOf(w));
            if (window && window->PreTranslateMessage(msg)) return true;
        }
        return false;
    }

private:
    // The same event handed on to a parent of the widget that had it first.
    bool IsPassedOn(QWidget* widget, const Delivery& delivery) const {
        return m_first && widget != m_first && delivery == m_delivery && widget->isAncestorOf(m_first);
    }

    QPointer<QWidget> m_first;  // the widget the last event offered went to
    Delivery m_delivery;        // and what that event carried
};

}  // namespace

void InstallMessageFilter() {
    static MessageFilter* filter = nullptr;  // lives as long as the application
    if (filter || !qApp) return;
    filter = new MessageFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace platform
