#include "MessageFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "Window.h"
#include "WindowTable.h"

namespace platform {

namespace {

class MessageFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        MSG msg;
        if (!ToMessage(event, msg)) return false;
        // Qt offers an ignored mouse event to each parent in turn; pre-filter it once.
        if (event == m_last && event->type() != QEvent::KeyPress) return false;
        m_last = event;
        WindowTable& table = WindowTable::Get();
        msg.hwnd = table.HandleOf(widget);
        const POINT cursor = Window::GetCursorPos();
        msg.pt = cursor;
        for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            Window* window = table.WindowOf(table.HandleOf(w));
            if (window && window->PreTranslateMessage(msg)) return true;
        }
        return false;
    }

private:
    static bool ToMessage(QEvent* event, MSG& msg) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            WPARAM vk = 0;
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: vk = VK_RETURN; break;
            case Qt::Key_Escape: vk = VK_ESCAPE; break;
            case Qt::Key_F1: vk = VK_F1; break;
            case Qt::Key_F4: vk = VK_F4; break;
            case Qt::Key_Tab: vk = VK_TAB; break;
            default:
                if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) vk = static_cast<WPARAM>('A' + key->key() - Qt::Key_A);
                break;
            }
            if (vk == 0) return false;
            msg.message = (key->modifiers() & Qt::AltModifier) ? WM_SYSKEYDOWN : WM_KEYDOWN;
            msg.wParam = vk;
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const bool right = mouse->button() == Qt::RightButton;
            switch (event->type()) {
            case QEvent::MouseMove: msg.message = WM_MOUSEMOVE; break;
            case QEvent::MouseButtonPress: msg.message = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN; break;
            // The second press of a double click, as windows see it (Window.cpp).
            case QEvent::MouseButtonDblClick: msg.message = right ? WM_RBUTTONDOWN : WM_LBUTTONDBLCLK; break;
            default: msg.message = right ? WM_RBUTTONUP : WM_LBUTTONUP; break;
            }
            msg.lParam = MAKELPARAM(static_cast<int>(mouse->position().x()), static_cast<int>(mouse->position().y()));
            return true;
        }
        default: return false;
        }
    }

    QEvent* m_last = nullptr;  // identity only, never dereferenced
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
