/*
 * Turns the Qt events of a bound widget into numbered messages for WindowProc and carries out the
 * window operations on that widget. Input and paint events pass from eventFilter through
 * Translate, which records the message so that DefWindowProc can hand the event back to the
 * widget; timer, size, move and close events go through Dispatch, which hides that record. Attach
 * sets up the filter and the table entry, and Detach takes them down. The mouse capture and the
 * last mouse position are shared by all windows here. The free functions at the end choose by
 * handle between this process and others.
 */
#include "Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

#include "Bitmap.h"
#include "Controls.h"
#include "DeviceContext.h"
#include "InputMessage.h"
#include "RemoteWindows.h"
#include "StartupShow.h"
#include "WindowRegistry.h"
#include "WindowTable.h"

namespace platform {

namespace {

// The id is stored on the widget, not in the Window object, so it stays the same when another
// object is bound to the widget.
constexpr const char* kIdProperty = "kivo_id";

// The widget holding the mouse capture, not owned; cleared when it is
// deleted by its parent without being released.
QPointer<QWidget> s_capture;
QPoint s_lastMouse;            // screen position of the last mouse event translated

Qt::CursorShape Shape(Cursor cursor) {
    switch (cursor) {
    case Cursor::No: return Qt::ForbiddenCursor;
    case Cursor::Hand: return Qt::PointingHandCursor;
    case Cursor::SizeAll: return Qt::SizeAllCursor;
    case Cursor::Wait: return Qt::WaitCursor;
    case Cursor::IBeam: return Qt::IBeamCursor;
    case Cursor::Arrow: break;
    }
    return Qt::ArrowCursor;
}

// Qt clears the mask for an empty region; a region outside the widget keeps
// an empty shape empty.
QRegion MaskOf(const Region& region) {
    return region.IsEmpty() ? QRegion(-2, -2, 1, 1) : region.Native();
}

}  // namespace

// The one way a message reaches a window's handler; remembers which message
// is being translated so DefWindowProc can tell "run the widget's own
// behaviour" from a default handling of its own.
LRESULT Dispatch(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A handler may send messages to its own window while an event is being translated. Clearing
    // the record makes a nested WM_PAINT run the real default instead of only marking the outer
    // event, and restoring both fields lets the outer translation finish with its own state.
    const UINT outerMessage = window.m_translating;
    const bool outerPass = window.m_passToDefault;
    window.m_translating = WM_NULL;
    const LRESULT result = window.WindowProc(message, wParam, lParam);
    window.m_translating = outerMessage;
    window.m_passToDefault = outerPass;
    return result;
}

Window::Window() = default;

Window::~Window() {
    delete m_dying.data();  // its deferred deletion may never run now
    if (m_ownsWidget && m_widget) {
        QWidget* widget = m_widget.data();
        // Detach disconnects the destroyed signal first, so the delete below does not call
        // WidgetGone on an object that is itself being destroyed. It also clears m_widget, hence
        // the local pointer.
        Detach();
        delete widget;  // made by Create: ours to delete
    } else {
        Detach();
    }
}

bool Window::Attach(QWidget* widget) {
    if (!widget || m_widget) return false;
    m_widget = widget;
    WindowTable::Get().Bind(widget, this);
    widget->installEventFilter(this);
    // A window's mouse messages are its own; they never fall through to the parent.
    if (!widget->isWindow()) widget->setAttribute(Qt::WA_NoMousePropagation);
    // Every window hears the pointer move over it, buttons held or not.
    widget->setMouseTracking(true);
    // The widget usually belongs to its parent widget and can be deleted at any time; this keeps
    // the object from holding on to timers of a widget that is gone.
    connect(widget, &QObject::destroyed, this, [this] { WidgetGone(); });
    // A region set while no widget was bound was only stored, and takes effect here.
    if (m_region) widget->setMask(MaskOf(*m_region));
    return true;
}

void Window::Detach() {
    if (!m_widget) return;
    // Only the timers started through SetTimer are stopped; the widget lives on and keeps its own.
    for (const auto& [id, qtId] : m_timers) m_widget->killTimer(qtId);
    m_timers.clear();
    m_widget->removeEventFilter(this);
    disconnect(m_widget, nullptr, this, nullptr);
    WindowTable::Get().Unbind(m_widget, this);
    // Has to come before m_widget is cleared, as the comparison needs it.
    if (s_capture == m_widget) ReleaseCapture();
    m_widget = nullptr;
    m_ownsWidget = false;
}

// Runs from the destroyed signal, so it touches only this object's fields: the Qt timers end with
// the widget and need no killTimer. The hook comes last and finds the object already unbound.
void Window::WidgetGone() {
    m_timers.clear();
    m_ownsWidget = false;
    m_widget = nullptr;
    OnWidgetDestroyed();
}

// Finds the widget through the Window currently bound to it, then binds this object to the same
// widget. False when parent is null, no child has the id, or this object already has a widget.
bool Window::SubclassDlgItem(int id, Window* parent) {
    Window* control = parent ? parent->GetDlgItem(id) : nullptr;
    return control && Attach(control->Widget());
}

bool Window::Create(std::string_view caption, const RECT& rect, Window* parent) {
    if (m_widget) return false;
    QWidget* parentWidget = parent ? parent->Widget() : nullptr;
    auto* widget = new QWidget(parentWidget, parentWidget ? Qt::Widget : (Qt::Window | Qt::FramelessWindowHint));
    widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    // The order matters: OwnWidget claims ownership only if a widget is bound, and SetWindowText
    // does nothing without one.
    Attach(widget);
    OwnWidget();
    SetWindowText(caption);
    if (!parentWidget) EnsureRemoteWindows();
    return true;
}

bool Window::CreateEx(DWORD exStyle, std::string_view caption, DWORD style, const RECT& rect, Window* parent) {
    if (m_widget) return false;
    QWidget* parentWidget = parent ? parent->Widget() : nullptr;
    // WS_CHILD without a usable parent still gives a top-level window.
    const bool child = (style & WS_CHILD) && parentWidget;
    Qt::WindowFlags flags = Qt::Widget;
    if (!child) {
        flags = ((exStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : Qt::Window) | Qt::FramelessWindowHint;
        if (exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
        if (exStyle & WS_EX_NOACTIVATE) flags |= Qt::WindowDoesNotAcceptFocus;
        constexpr DWORD kTransient = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
        // Both extended bits are needed along with WS_POPUP; a tool window that may be activated
        // stays under the window manager.
        if ((style & WS_POPUP) && (exStyle & kTransient) == kTransient) flags |= Qt::X11BypassWindowManagerHint;
    }
    auto* widget = new QWidget(parentWidget, flags);
    if (!child && (exStyle & WS_EX_NOACTIVATE)) widget->setAttribute(Qt::WA_ShowWithoutActivating);
    widget->setMouseTracking(true);
    widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    widget->setEnabled(!(style & WS_DISABLED));
    Attach(widget);
    OwnWidget();
    SetWindowText(caption);
    if (!child) EnsureRemoteWindows();
    if (style & WS_VISIBLE) {
        // Children and tool windows are shown directly. The others go through ShowWindow, where a
        // hidden start can hold back the first show and the chosen position is guarded.
        if (child || (exStyle & WS_EX_TOOLWINDOW)) {
            widget->show();
        } else {
            ShowWindow(SW_SHOW);
        }
    }
    return true;
}

void Window::DestroyWindow() {
    if (!m_widget) return;
    Dispatch(*this, WM_DESTROY, 0, 0);
    // The WM_DESTROY handler may itself have detached or destroyed the widget.
    if (!m_widget) return;
    QWidget* widget = m_widget.data();
    // The handle and the ownership flag are both read before Detach, which resets them; afterwards
    // GetSafeHwnd would give 0 and Retire would get no handle.
    const HWND hwnd = GetSafeHwnd();
    widget->hide();
    if (m_ownsWidget) m_dying = widget;
    Detach();
    WindowTable::Get().Retire(hwnd);
    widget->deleteLater();  // may be inside one of its own events
}

HWND Window::GetSafeHwnd() const { return m_widget ? WindowTable::Get().HandleOf(m_widget) : 0; }

Window* Window::FromHandle(HWND hwnd) { return WindowTable::Get().WindowOf(hwnd); }

LRESULT Window::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return Dispatch(*this, message, wParam, lParam);
}

bool Window::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowTable::Get().Post(GetSafeHwnd(), message, wParam, lParam);
}

bool Window::PreTranslateMessage(MSG&) { return false; }

void Window::SetWindowText(std::string_view text) {
    if (!m_widget) return;
    // A string_view need not end in a zero byte, so the length is passed along.
    const QString value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Controls with a text of their own take it; for other widgets the text becomes the window
    // title. GetWindowText makes the same choice when reading.
    if (!SetControlText(m_widget, value)) m_widget->setWindowTitle(value);
}

void Window::SetIcon(const Bitmap* icon, bool /*big*/) {
    if (!m_widget) return;
    if (!icon) {
        m_widget->setWindowIcon(QIcon());
        return;
    }
    // Icons are keyed: the desktop shows through where they are magenta.
    m_widget->setWindowIcon(QIcon(QPixmap::fromImage(WithTransparentKey(icon->Image()))));
}

std::string Window::GetWindowText() const {
    if (!m_widget) return {};
    QString value;
    if (!GetControlText(m_widget, value)) value = m_widget->windowTitle();
    return value.toStdString();
}

int Window::GetDlgCtrlID() const {
    return m_widget ? m_widget->property(kIdProperty).toInt() : 0;
}

void Window::SetDlgCtrlID(int id) {
    if (m_widget) m_widget->setProperty(kIdProperty, id);
}

Window* Window::GetDlgItem(int id) const {
    if (!m_widget) return nullptr;
    for (QWidget* child : m_widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant value = child->property(kIdProperty);
        // Without the isValid test, a child that was never given an id would read as 0 and match a
        // search for id 0. The first matching direct child wins.
        if (value.isValid() && value.toInt() == id) return FromHandle(WindowTable::Get().HandleOf(child));
    }
    return nullptr;
}

// A top-level window created with an owner has that owner as its Qt parent, so the owner is
// returned for it.
Window* Window::GetParent() const {
    if (!m_widget || !m_widget->parentWidget()) return nullptr;
    return FromHandle(WindowTable::Get().HandleOf(m_widget->parentWidget()));
}

RECT Window::GetClientRect() const {
    return m_widget ? RECT{0, 0, m_widget->width(), m_widget->height()} : RECT{};
}

RECT Window::GetWindowRect() const {
    if (!m_widget) return {};
    const QPoint topLeft = m_widget->mapToGlobal(QPoint(0, 0));
    return RECT{topLeft.x(), topLeft.y(), topLeft.x() + m_widget->width(), topLeft.y() + m_widget->height()};
}

// While the position is guarded, a move by the program must also change the guarded point, or the
// Move handler in eventFilter would take the window back to the old one. Callers do this before
// moving the widget, since the Move event can arrive during that call.
void Window::KeepPlace(int x, int y) {
    if (m_holdPlace) m_placedAt = POINT{x, y};
}

void Window::MoveWindow(int x, int y, int width, int height, bool repaint) {
    if (!m_widget) return;
    KeepPlace(x, y);
    m_widget->setGeometry(x, y, std::max(0, width), std::max(0, height));
    if (repaint) m_widget->update();
}

void Window::MoveWindow(const RECT& rect, bool repaint) { MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint); }

void Window::SetWindowPos(int x, int y, int cx, int cy, UINT flags) {
    if (!m_widget) return;
    if (!(flags & SWP_NOMOVE)) {
        KeepPlace(x, y);
        m_widget->move(x, y);
    }
    if (!(flags & SWP_NOSIZE)) m_widget->resize(std::max(0, cx), std::max(0, cy));
    // Showing comes after moving and resizing, so the window appears in its final place.
    if (flags & SWP_SHOWWINDOW) m_widget->show();
    if (flags & SWP_HIDEWINDOW) m_widget->hide();
}

POINT Window::ClientToScreen(POINT p) const {
    if (!m_widget) return p;
    const QPoint g = m_widget->mapToGlobal(QPoint(p.x, p.y));
    return POINT{g.x(), g.y()};
}

POINT Window::ScreenToClient(POINT p) const {
    if (!m_widget) return p;
    const QPoint c = m_widget->mapFromGlobal(QPoint(p.x, p.y));
    return POINT{c.x(), c.y()};
}

POINT Window::GetCursorPos() {
    const QPoint p = QCursor::pos();
    return POINT{p.x(), p.y()};
}

bool Window::ShowWindow(int command) {
    if (!m_widget) return false;
    const bool wasVisible = m_widget->isVisible();
    // A program started hidden keeps its first main window hidden.
    const bool mainWindow = m_widget->isWindow() && m_widget->windowType() != Qt::Tool &&
                            m_widget->windowType() != Qt::Popup && m_widget->windowType() != Qt::ToolTip;
    // TakeStartHidden is tested last, so hiding a window or showing a tool window or child does
    // not ask for the hidden start.
    if (command != SW_HIDE && mainWindow && TakeStartHidden()) return wasVisible;
    switch (command) {
    case SW_HIDE: m_widget->hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: m_widget->showMinimized(); break;
    case SW_RESTORE: m_widget->showNormal(); break;
    default:
        // Notes where the program put the window before it is shown, so that a shift by the window
        // manager can be recognised and undone.
        if (!wasVisible && m_widget->isWindow() && (m_widget->windowFlags() & Qt::FramelessWindowHint)) {
            m_holdPlace = true;
            m_placedAt = POINT{m_widget->x(), m_widget->y()};
        }
        m_widget->show();
        break;
    }
    return wasVisible;
}

bool Window::IsWindowVisible() const { return m_widget && m_widget->isVisible(); }
bool Window::IsIconic() const { return m_widget && m_widget->isMinimized(); }

void Window::EnableWindow(bool enable) {
    if (m_widget) m_widget->setEnabled(enable);
}

bool Window::IsWindowEnabled() const { return m_widget && m_widget->isEnabled(); }

void Window::Invalidate() {
    if (m_widget) m_widget->update();
}

// Paints before returning, whereas Invalidate only schedules a paint for the event loop.
void Window::UpdateWindow() {
    if (m_widget) m_widget->repaint();
}

void Window::BringToFront() {
    if (!m_widget) return;
    QWidget* top = m_widget->window();
    if (top->isMinimized()) top->showNormal();
    top->show();
    top->raise();
    top->activateWindow();
}

void Window::SetCursor(Cursor cursor) {
    if (m_widget) m_widget->setCursor(Shape(cursor));
}

// Id 0 is refused because 0 is also the failure answer. A running timer with the same id is
// stopped first; otherwise its Qt id would be overwritten in the map and it could no longer be
// stopped from here. An interval of 0 becomes 1 ms.
UINT_PTR Window::SetTimer(UINT_PTR id, UINT elapseMs) {
    if (!m_widget || id == 0) return 0;
    KillTimer(id);
    const int qtId = m_widget->startTimer(static_cast<int>(std::max(elapseMs, 1u)));
    if (qtId == 0) return 0;
    m_timers[id] = qtId;
    return id;
}

bool Window::KillTimer(UINT_PTR id) {
    const auto it = m_timers.find(id);
    if (it == m_timers.end()) return false;
    if (m_widget) m_widget->killTimer(it->second);
    m_timers.erase(it);
    return true;
}

void Window::SetCapture() {
    if (!m_widget) return;
    // The previous holder must let go of its grab before another widget takes the mouse.
    if (s_capture && s_capture != m_widget) s_capture->releaseMouse();
    s_capture = m_widget;
    m_widget->grabMouse();
}

void Window::ReleaseCapture() {
    if (!s_capture) return;
    QWidget* widget = s_capture.data();
    // Cleared before the release, so code run by releaseMouse already sees no capture.
    s_capture = nullptr;
    widget->releaseMouse();
}

HWND Window::GetCapture() { return s_capture ? WindowTable::Get().HandleOf(s_capture.data()) : 0; }

void Window::SetWindowRgn(RegionPtr region, bool redraw) {
    m_region = std::move(region);
    if (!m_widget) return;
    if (m_region) {
        m_widget->setMask(MaskOf(*m_region));
    } else {
        m_widget->clearMask();
    }
    if (redraw) m_widget->update();
}

void Window::BeginMoveByMouse() {
    if (!m_widget) return;
    QWidget* top = m_widget->window();
    // From here the user decides the position; a guarded one would make the Move handler undo the
    // drag.
    m_holdPlace = false;
    if (top->windowHandle() && top->windowHandle()->startSystemMove()) return;
    // No window manager move: follow the mouse ourselves until the release.
    const QPoint offset = s_lastMouse - top->pos();
    // Keeps the grabbed point under the cursor. With the mouse at (500, 300) and the window at
    // (450, 280) the offset is (50, 20), so a move to (510, 310) puts the window at (460, 290).
    m_moveOffset = POINT{offset.x(), offset.y()};
    m_manualMove = true;
}

// True means the event belonged to the move and goes no further. The cast relies on eventFilter
// passing nothing but mouse events.
bool Window::HandleManualMove(QEvent* event) {
    if (!m_manualMove || !m_widget) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonRelease) {
        m_manualMove = false;
        return true;
    }
    // The button went up without a release arriving here: the move ends and the event is handled
    // as an ordinary one.
    if (!(mouse->buttons() & Qt::LeftButton)) {
        m_manualMove = false;
        return false;
    }
    s_lastMouse = mouse->globalPosition().toPoint();
    const QPoint global = mouse->globalPosition().toPoint();
    m_widget->window()->move(global.x() - m_moveOffset.x, global.y() - m_moveOffset.y);
    return true;
}

LRESULT Window::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(message, wParam, lParam);
}

LRESULT Window::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // For the message being translated, the default is the widget's own event handling. Nothing is
    // done here; the flag makes Translate report the event as not consumed, and Qt then delivers
    // it. The WM_NULL test keeps a sent WM_NULL from matching the idle state.
    if (message == m_translating && message != WM_NULL) {
        m_passToDefault = true;
        return 0;
    }
    LRESULT result = 0;
    // Control messages get their answer here, ahead of the general defaults below.
    if (ControlDefault(m_widget, message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_SETTEXT:
        SetWindowText(lParam ? reinterpret_cast<const char*>(lParam) : "");
        return 1;
    case WM_CLOSE: DestroyWindow(); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        // Reflect the notification to the control that sent it.
        Window* control = FromHandle(static_cast<HWND>(lParam));
        if (control && control != this) return control->SendMessage(OCM_BASE + message, wParam, lParam);
        return 0;
    }
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION) BeginMoveByMouse();
        return 0;
    case WM_SYSCOMMAND:
        // SC_CLOSE is sent as WM_CLOSE instead of destroying the window directly, so a class that
        // handles WM_CLOSE can still refuse.
        if (wParam == SC_MINIMIZE) ShowWindow(SW_MINIMIZE);
        else if (wParam == SC_RESTORE) ShowWindow(SW_RESTORE);
        else if (wParam == SC_CLOSE) SendMessage(WM_CLOSE);
        return 0;
    default: return 0;
    }
}

// Returns whether the handler kept the event to itself. A handler that returns without calling
// DefWindowProc for this message leaves the flag false, so the result is true and the widget never
// sees the event. WindowProc is called directly because Dispatch would clear the record just set.
bool Window::Translate(UINT message, WPARAM wParam, LPARAM lParam) {
    const UINT outerMessage = m_translating;
    const bool outerPass = m_passToDefault;
    m_translating = message;
    m_passToDefault = false;
    WindowProc(message, wParam, lParam);
    const bool consumed = !m_passToDefault;
    m_translating = outerMessage;
    m_passToDefault = outerPass;
    return consumed;
}

bool Window::TranslatePaint() {
    {
        // The erase step has its own painter in its own scope: a widget may have just one active
        // painter, and pen or clip changes made while erasing must not reach WM_PAINT. It goes
        // through Dispatch, so its default has no say in whether the widget paints itself.
        QPainter painter(m_widget);
        DeviceContext dc(painter);
        Dispatch(*this, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
    }
    QPainter painter(m_widget);
    DeviceContext dc(painter);
    const bool consumed = Translate(WM_PAINT, reinterpret_cast<WPARAM>(&dc), 0);
    return consumed;
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_widget) return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        if (HandleManualMove(event)) return true;
        // Updated before the handler runs, because a press handler may call BeginMoveByMouse,
        // which measures its offset from this point.
        s_lastMouse = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        MSG msg;
        return TranslateInput(*event, msg) && Translate(msg.message, msg.wParam, msg.lParam);
    }
    case QEvent::Wheel: {
        MSG msg;
        return TranslateInput(*event, msg) && Translate(msg.message, msg.wParam, msg.lParam);
    }
    case QEvent::Leave:
        Dispatch(*this, WM_MOUSELEAVE, 0, 0);
        return false;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        MSG msg;
        const bool hasKey = TranslateInput(*event, msg);
        bool consumed = hasKey && Translate(msg.message, msg.wParam, msg.lParam);
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint()) {
            // Translate stands first so that WM_CHAR is sent even if the key message was consumed.
            // If either handler keeps its message the event stops: an edit box whose WM_CHAR is
            // handled does not insert the letter as well. Keys such as Enter have no printable
            // text and give no WM_CHAR.
            consumed = Translate(WM_CHAR, text.at(0).unicode(), 0) || consumed;
        }
        return consumed && (hasKey || !text.isEmpty());
    }
    case QEvent::Timer: {
        const int qtId = static_cast<QTimerEvent*>(event)->timerId();
        for (const auto& [id, running] : m_timers) {
            // Leaves the loop right after the message, since the handler may start or kill timers
            // and so change the map. A timer id not found here is the widget's own and goes on to
            // it.
            if (running == qtId) {
                Dispatch(*this, WM_TIMER, id, 0);
                return true;
            }
        }
        return false;
    }
    case QEvent::Paint:
        // The window has reached the screen; later moves by the window manager or the user are
        // accepted.
        m_holdPlace = false;
        return TranslatePaint();
    case QEvent::Close:
        // Keeps Qt from closing the widget by itself; the WM_CLOSE handler decides, and its
        // default destroys the window.
        event->ignore();
        Dispatch(*this, WM_CLOSE, 0, 0);
        return true;
    case QEvent::Resize:
        // Width goes in the low 16 bits and height in the high ones: 640 by 480 is sent as
        // 0x01E00280.
        Dispatch(*this, WM_SIZE, 0, MAKELPARAM(m_widget->width(), m_widget->height()));
        return false;
    case QEvent::Move:
        // A window placed at (100, 900) that the manager shows at (100, 700) is moved back. The
        // guard is dropped first, so this happens once and cannot become an endless contest. No
        // WM_MOVE is sent for the unwanted position; the move back raises its own event.
        if (m_holdPlace && (m_widget->x() != m_placedAt.x || m_widget->y() != m_placedAt.y)) {
            m_holdPlace = false;
            m_widget->move(m_placedAt.x, m_placedAt.y);
            return false;
        }
        Dispatch(*this, WM_MOVE, 0, MAKELPARAM(m_widget->x(), m_widget->y()));
        return false;
    default: return false;
    }
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsLocalHandle(hwnd)) {
        Window* window = Window::FromHandle(hwnd);
        return window ? window->SendMessage(message, wParam, lParam) : 0;
    }
    return hwnd ? RemoteSend(hwnd, message, wParam, lParam) : 0;
}

bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsLocalHandle(hwnd)) {
        // Another thread may not read the window table: the handle is
        // checked when the message is delivered instead.
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
            WindowTable::Get().PostFromAnyThread(hwnd, message, wParam, lParam);
            return true;
        }
        return WindowTable::Get().Post(hwnd, message, wParam, lParam);
    }
    return hwnd ? RemotePost(hwnd, message, wParam, lParam) : false;
}

bool IsWindow(HWND hwnd) {
    // Asks for the widget rather than the bound object, because FromHandle would make a Window for
    // a widget that has none.
    if (IsLocalHandle(hwnd)) return WidgetForHandle(hwnd) != nullptr;
    return hwnd ? RemoteIsWindow(hwnd) : false;
}

HWND FindWindow(std::string_view caption) {
    if (const HWND local = WindowTable::Get().FindTopLevel(caption)) return local;
    return RemoteFindWindow(caption);
}

bool SetForegroundWindow(HWND hwnd) {
    if (IsLocalHandle(hwnd)) {
        Window* window = Window::FromHandle(hwnd);
        if (!window) return false;
        window->BringToFront();
        // True means the window was found and asked to come forward, not that it received the
        // focus.
        return true;
    }
    return hwnd ? RemoteBringToFront(hwnd) : false;
}

void PostQuitMessage(int exitCode) {
    // The queued call runs exit from the event loop, after the current handler has returned, and
    // also reaches the application's thread when called from another.
    QMetaObject::invokeMethod(qApp, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

}  // namespace platform
