#pragma once
// A window of the window system: a handle, a caption, numbered messages sent
// or posted to one dispatch point, window timers by id, mouse capture and a
// window region that clips both drawing and input.
//
// A Window object binds to a widget (Attach), the way a class subclasses an
// existing control: the widget belongs to its parent widget (or, for windows
// made by Create, to this object), the handle belongs to the widget and stays
// the same whichever object is bound to it. Mouse, key, timer, paint and close
// events of the widget become messages for WindowProc; a handler that calls
// DefWindowProc for the message being translated lets the widget's own
// behaviour run as well. User-interface thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "Bitmap.h"
#include "Messages.h"
#include "Region.h"
#include "WinTypes.h"


namespace platform {

class Bitmap;
class DeviceContext;

enum class Cursor { Arrow, No, Hand, SizeAll, Wait, IBeam };

// SetWindowPos flags.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;

class Window : public QObject {
    Q_OBJECT
public:
    Window();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Binds this object to an existing widget. False when already bound or
    // the widget is null.
    bool Attach(QWidget* widget);
    // Unbinds; the widget and its handle live on.
    void Detach();
    // Binds to the control with that id of a dialog (or any window).
    bool SubclassDlgItem(int id, Window* parent);
    // Makes a new plain window owned by this object: a frameless top-level
    // window when parent is null, else a child at rect in the parent's client
    // coordinates. Hidden until shown.
    bool Create(std::string_view caption, const RECT& rect, Window* parent = nullptr);
    // Makes a new window owned by this object, as CreateWindowEx does, with
    // rect in the parent's client coordinates (the screen for a top-level
    // window). WS_CHILD with a parent makes a child; otherwise a frameless
    // top-level window, owned by parent when given. Extended styles of
    // top-level windows: WS_EX_TOOLWINDOW (a tool window: no task-bar entry),
    // WS_EX_TOPMOST (above the other windows), WS_EX_NOACTIVATE (never takes
    // the focus, shown without activating). A WS_POPUP tool window that is
    // never activated is a transient popup (menu, drop-down): it appears
    // exactly where it is put, past the window manager on X11. WS_VISIBLE
    // shows it; WS_DISABLED disables it. Every window made here hears
    // WM_MOUSEMOVE with no button held. False when this object already has a
    // window.
    bool CreateEx(DWORD exStyle, std::string_view caption, DWORD style, const RECT& rect, Window* parent = nullptr);
    // Destroys the bound widget (and its children) after WM_DESTROY.
    void DestroyWindow();

    QWidget* Widget() const { return m_widget.data(); }
    HWND GetSafeHwnd() const;
    // The bound window of a live handle of this process, or nullptr. Widgets
    // that no object is bound to get a plain Window on first use.
    static Window* FromHandle(HWND hwnd);

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Called for key and mouse messages aimed at this window or its children
    // before they are dispatched; true swallows the message.
    virtual bool PreTranslateMessage(MSG& msg);

    // Text and identity.
    void SetWindowText(std::string_view text);
    std::string GetWindowText() const;
    // The icon shown for the window by the desktop (big: task switcher, small:
    // title and task bar; one picture serves both here). Not owned: the
    // picture is copied; its magenta (0xFF00FF) pixels are transparent. Null
    // clears it.
    void SetIcon(const Bitmap* icon, bool big);
    int GetDlgCtrlID() const;
    void SetDlgCtrlID(int id);
    Window* GetDlgItem(int id) const;
    Window* GetParent() const;

    // Geometry: client rectangles start at (0, 0); window rectangles are in
    // screen coordinates; MoveWindow takes the parent's client coordinates
    // (the screen for a top-level window).
    RECT GetClientRect() const;
    RECT GetWindowRect() const;
    void MoveWindow(int x, int y, int width, int height, bool repaint = true);
    void MoveWindow(const RECT& rect, bool repaint = true);
    void SetWindowPos(int x, int y, int cx, int cy, UINT flags);
    POINT ClientToScreen(POINT p) const;
    POINT ScreenToClient(POINT p) const;
    static POINT GetCursorPos();

    // State. ShowWindow returns whether the window was visible before. The
    // first ShowWindow of a top-level window (tool windows aside) in a program
    // started hidden leaves it hidden (see StartProgram).
    bool ShowWindow(int command);
    bool IsWindowVisible() const;
    bool IsIconic() const;
    void EnableWindow(bool enable);
    bool IsWindowEnabled() const;
    void Invalidate();
    void UpdateWindow();
    // Restores a minimised window, raises and activates it.
    void BringToFront();
    void SetCursor(Cursor cursor);

    // Window timers: a second SetTimer with the same id restarts it.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
    bool KillTimer(UINT_PTR id);

    // Mouse capture: every mouse message goes to this window until released.
    void SetCapture();
    static void ReleaseCapture();
    static HWND GetCapture();

    // The window takes ownership of the region; null removes the shape.
    // Drawing and input outside the region are cut away; an empty region
    // leaves nothing visible and nothing clickable.
    void SetWindowRgn(RegionPtr region, bool redraw = true);
    const Region* GetWindowRgn() const { return m_region.get(); }

    // Starts moving the top-level window with the mouse, as a press on the
    // caption does; ends at the next left-button release.
    void BeginMoveByMouse();

protected:
    // The dispatch point: one switch over the messages a class handles;
    // everything else goes to DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default behaviour of a message.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called once the widget is gone (destroyed by its parent or by DestroyWindow).
    virtual void OnWidgetDestroyed() {}
    // The bound widget was made for this object: it is destroyed with it.
    void OwnWidget() { m_ownsWidget = m_widget != nullptr; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend LRESULT Dispatch(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
    bool Translate(UINT message, WPARAM wParam, LPARAM lParam);
    bool TranslatePaint();
    bool HandleManualMove(QEvent* event);
    void WidgetGone();

    QPointer<QWidget> m_widget;
    bool m_ownsWidget = false;
    QPointer<QWidget> m_dying;  // an owned widget DestroyWindow left for deletion
    RegionPtr m_region;
    std::map<UINT_PTR, int> m_timers;  // our id -> the widget's timer id
    UINT m_translating = WM_NULL;      // message being translated from an event
    bool m_passToDefault = false;      // its handler asked for the default behaviour
    bool m_manualMove = false;         // moving by mouse where the system cannot
    POINT m_moveOffset;                // cursor position within the window during a move
    // A frameless window is placed by the program alone: where a window
    // manager moves it on showing (to keep a dialog wholly on the screen),
    // it is put back until it has been drawn once.
    bool m_holdPlace = false;
    POINT m_placedAt{};
    void KeepPlace(int x, int y);
};

// Messages by handle: to this process's windows directly, to other
// processes' windows through the runtime folder. A handle that names no live
// window answers 0 (send) or false (post). PostMessage to this process's
// windows works from any thread; from a thread other than the user
// interface's it answers true and the handle is checked on delivery (a
// message for a window gone by then is dropped).
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
bool PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
bool IsWindow(HWND hwnd);
// A visible or hidden top-level window with exactly this caption, in this
// process first, then in the user's other processes; 0 when none.
HWND FindWindow(std::string_view caption);
// Restores a minimised window and brings it to the front, in any process.
bool SetForegroundWindow(HWND hwnd);
// Ends the program's event loop with this exit code once the current
// message has been handled (destroying the last window does not).
void PostQuitMessage(int exitCode);

}  // namespace platform
