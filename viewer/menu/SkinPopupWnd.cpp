#include "viewer/menu/SkinPopupWnd.h"

#include <mutex>

#include <QGuiApplication>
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
    widget->grabKeyboard();
    return true;
}

void CSkinPopupWnd::ReleaseInput() {
    QWidget* widget = Widget();
    if (!widget) return;
    if (GetCapture() == GetSafeHwnd()) ReleaseCapture();
    if (QWidget::keyboardGrabber() == widget) widget->releaseKeyboard();
}

bool CSkinPopupWnd::LeftButtonDown() { return QGuiApplication::mouseButtons() & Qt::LeftButton; }
bool CSkinPopupWnd::RightButtonDown() { return QGuiApplication::mouseButtons() & Qt::RightButton; }

platform::LRESULT CSkinPopupWnd::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) {
    platform::LRESULT result = 0;
    if (m_procedure && m_procedure(message, wParam, lParam, result)) return result;
    return DefWindowProc(message, wParam, lParam);
}

void CSkinPopupWnd::OnWidgetDestroyed() {
    platform::LRESULT result = 0;
    if (m_procedure) m_procedure(platform::WM_DESTROY, 0, 0, result);
}
