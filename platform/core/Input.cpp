#include "Input.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "Messages.h"
#include "WindowRegistry.h"
#include "WindowTable.h"

namespace platform {

namespace {

// One filter on the application for the life of the program; it redirects
// only while it has a live target.
class KeyRedirect : public QObject {
public:
    KeyRedirect() {
        // A window being destroyed gives the keys back at once, before its widget goes.
        connect(&WindowTable::Get(), &WindowTable::Retired, this, [this](HWND gone) {
            if (gone == targetHandle) Clear();
        });
    }
    void Clear() {
        target = nullptr;
        targetHandle = 0;
    }

    QPointer<QWidget> target;
    HWND targetHandle = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!target || watched == target || watched == target->windowHandle()) return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // The window with the focus fires none of its shortcuts either.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: QCoreApplication::sendEvent(target, event); return true;
        default: return false;
        }
    }
};

KeyRedirect* Redirect() {
    static QPointer<KeyRedirect> redirect;
    if (!redirect && qApp) {
        redirect = new KeyRedirect;
        redirect->setParent(qApp);
    }
    return redirect.data();
}

}  // namespace

SHORT GetAsyncKeyState(int virtualKey) {
    constexpr SHORT kDown = static_cast<SHORT>(0x8000);
    bool down = false;
    switch (virtualKey) {
    case VK_LBUTTON: down = QGuiApplication::mouseButtons() & Qt::LeftButton; break;
    case VK_RBUTTON: down = QGuiApplication::mouseButtons() & Qt::RightButton; break;
    case VK_MBUTTON: down = QGuiApplication::mouseButtons() & Qt::MiddleButton; break;
    case VK_SHIFT: down = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; break;
    case VK_CONTROL: down = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; break;
    case VK_MENU: down = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier; break;
    default: break;
    }
    return down ? kDown : 0;
}

HWND SetKeyboardTarget(HWND hwnd) {
    KeyRedirect* redirect = Redirect();
    if (!redirect) return 0;
    const HWND previous = GetKeyboardTarget();
    if (hwnd == 0) {
        redirect->Clear();
        return previous;
    }
    QWidget* widget = WidgetForHandle(hwnd);
    if (!widget) return 0;
    redirect->target = widget;
    redirect->targetHandle = hwnd;
    // Installed again at each start so it runs before every other filter,
    // the dialogs' key pre-filter included (the newest filter runs first).
    qApp->installEventFilter(redirect);
    return previous;
}

HWND GetKeyboardTarget() {
    KeyRedirect* redirect = Redirect();
    if (!redirect || !redirect->target) return 0;
    return redirect->targetHandle;
}

}  // namespace platform
