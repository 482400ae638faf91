#include "viewer/menu/SkinPopupWnd.h"

#include <mutex>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWindow>
#include <QWidget>

#include "platform/core/Controls.h"

namespace {

constexpr const char* kClassName = "fpmMenuClass";

// A tool window without frame that stays above the program's windows and is
// never activated; on X11 it bypasses the window manager, as menus do, so it
// appears exactly where it is put.
QWidget* MakeMenuWidget(QWidget* parent, platform::DWORD, const QString& text) {
    const Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                  Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint;
    auto* widget = new QWidget(parent, flags);
    widget->setAttribute(Qt::WA_ShowWithoutActivating);
    widget->setAttribute(Qt::WA_OpaquePaintEvent);  // WM_ERASEBKGND paints every pixel
    widget->setMouseTracking(true);
    widget->setCursor(Qt::ArrowCursor);
    widget->setWindowTitle(text);
    return widget;
}

void RegisterMenuClass() {
    static std::once_flag once;
    std::call_once(once, [] { platform::RegisterControlClass(kClassName, MakeMenuWidget); });
}

}  // namespace

// Sends the key events aimed at the program's other windows to the menu
// window instead, where they become WM_KEYDOWN and WM_CHAR.
class CSkinPopupWnd::KeyRedirect : public QObject {
public:
    explicit KeyRedirect(QWidget* menu) : m_menu(menu) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_menu || watched == m_menu || watched == m_menu->windowHandle()) return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // No shortcut of the window with the focus fires either.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: QCoreApplication::sendEvent(m_menu, event); return true;
        default: return false;
        }
    }

private:
    QPointer<QWidget> m_menu;
};

CSkinPopupWnd::CSkinPopupWnd(Procedure procedure) : m_procedure(std::move(procedure)) {}

CSkinPopupWnd::~CSkinPopupWnd() {
    ReleaseInput();
}

bool CSkinPopupWnd::Open(const platform::RECT& rect) {
    if (Widget()) return false;
    RegisterMenuClass();
    QWidget* widget = platform::CreateControl(kClassName, nullptr, platform::WS_POPUP | platform::WS_VISIBLE, QString());
    if (!widget) return false;
    widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    if (!Attach(widget)) {
        delete widget;
        return false;
    }
    OwnWidget();
    widget->show();
    SetCapture();
    // The keys typed while the menu is open are its own, though another
    // window keeps the focus (a keyboard grab would take the focus away).
    if (!m_keys) m_keys = std::make_unique<KeyRedirect>(widget);
    qApp->installEventFilter(m_keys.get());
    return true;
}

void CSkinPopupWnd::ReleaseInput() {
    GiveBackKeys();
    if (!Widget()) return;
    if (GetCapture() == GetSafeHwnd()) ReleaseCapture();
}

void CSkinPopupWnd::GiveBackKeys() {
    // The filter object stays until this one goes: the key that closed the
    // menu may still be on its way through it.
    if (m_keys && qApp) qApp->removeEventFilter(m_keys.get());
}

bool CSkinPopupWnd::LeftButtonDown() { return QGuiApplication::mouseButtons() & Qt::LeftButton; }
bool CSkinPopupWnd::RightButtonDown() { return QGuiApplication::mouseButtons() & Qt::RightButton; }

platform::LRESULT CSkinPopupWnd::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) {
    platform::LRESULT result = 0;
    if (m_procedure && m_procedure(message, wParam, lParam, result)) return result;
    return DefWindowProc(message, wParam, lParam);
}

void CSkinPopupWnd::OnWidgetDestroyed() {
    GiveBackKeys();
    platform::LRESULT result = 0;
    if (m_procedure) m_procedure(platform::WM_DESTROY, 0, 0, result);
}
