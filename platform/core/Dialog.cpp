#include "Dialog.h"

#include <algorithm>

#include <QDialog>
#include <QScreen>
#include <QWidget>

#include "Controls.h"
#include "MessageFilter.h"
#include "ModalLoop.h"
#include "RemoteWindows.h"

namespace platform {

namespace {
QString ToText(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// An owned dialog opens centred over its owner's window and inside the
// owner's screen. No window manager places a frameless window, so without
// this it would open at the screen's corner, far from what asked for it.
// A dialog that places itself during initialisation moves on from here.
void CentreOverOwner(QWidget& dialog) {
    const QWidget* owner = dialog.parentWidget();
    if (!owner) return;
    const QWidget* ownerWindow = owner->window();
    QRect place(QPoint(0, 0), dialog.size());
    place.moveCenter(ownerWindow->frameGeometry().center());
    if (const QScreen* screen = ownerWindow->screen()) {
        const QRect area = screen->availableGeometry();
        place.moveLeft(std::clamp(place.left(), area.left(), std::max(area.left(), area.right() + 1 - place.width())));
        place.moveTop(std::clamp(place.top(), area.top(), std::max(area.top(), area.bottom() + 1 - place.height())));
    }
    dialog.move(place.topLeft());
}
}  // namespace

Dialog::Dialog(const DialogTemplate& dialogTemplate, Window* parent) : m_template(dialogTemplate), m_parent(parent) {}

Dialog::~Dialog() = default;

bool Dialog::Build(Window* parent) {
    if (Widget()) return true;
    if (parent) m_parent = parent;
    QWidget* parentWidget = m_parent ? m_parent->Widget() : nullptr;
    const bool child = (m_template.style & WS_CHILD) && parentWidget;
    const RECT pixels = MapDialogRect(m_template.rect);
    QWidget* widget = nullptr;
    if (child) {
        widget = new QWidget(parentWidget);
        widget->move(pixels.left, pixels.top);
    } else {
        // Top-level: frameless, owned by the parent window when there is one.
        auto* dialog = new QDialog(parentWidget, Qt::Dialog | Qt::FramelessWindowHint);
        dialog->setModal(false);
        widget = dialog;
    }
    widget->resize(pixels.Width(), pixels.Height());
    if (!child) CentreOverOwner(*widget);
    widget->setWindowTitle(ToText(m_template.caption));
    for (const DialogItemTemplate& item : m_template.items) {
        QWidget* control = CreateControl(item.className, widget, item.style, ToText(item.text));
        if (!control) continue;
        control->setProperty("kivo_id", item.id);
        control->setGeometry([&] {
            const RECT r = MapDialogRect(item.rect);
            return QRect(r.left, r.top, r.Width(), r.Height());
        }());
        control->setEnabled(!(item.style & WS_DISABLED));
        control->setVisible(item.style & WS_VISIBLE);
    }
    Attach(widget);
    OwnWidget();
    InstallMessageFilter();
    if (!child) EnsureRemoteWindows();
    SendMessage(WM_INITDIALOG, 0, 0);
    return true;
}

int Dialog::DoModal() {
    m_modal = true;
    m_result = 0;
    if (!Build(nullptr)) return -1;
    if (!Widget()) {
        // Ended while it was being made (EndDialog in OnInitDialog).
        m_modal = false;
        return m_result;
    }
    auto* dialog = qobject_cast<QDialog*>(Widget());
    if (!dialog) {
        m_modal = false;  // a child dialog cannot run modally
        return -1;
    }
    // Qt's own ways of finishing a dialog end the run like EndDialog.
    connect(dialog, &QDialog::finished, this, [this](int result) {
        if (m_modal) EndDialog(result);
    });
    // As DialogBox, the run disables the owner only: the program's other
    // top-level windows (its popup menus among them) keep their input. It
    // lasts as long as the window: hiding it does not end it (a program
    // started hidden runs its main dialog unseen).
    dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::NonModal);
    ShowWindow(SW_SHOWNORMAL);
    RunModalLoop(GetSafeHwnd());
    // The window is gone after a modal run, as after EndDialog; a run ended by
    // the program's quit takes it down here.
    DestroyWindow();
    m_modal = false;
    return m_result;
}

bool Dialog::Create(Window* parent) {
    m_modal = false;
    if (!Build(parent)) return false;
    if (m_template.style & WS_VISIBLE) ShowWindow(SW_SHOW);
    return true;
}

void Dialog::EndDialog(int result) {
    m_result = result;
    DestroyWindow();
}

bool Dialog::PreTranslateMessage(MSG& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    if (msg.wParam == VK_RETURN) {
        const Window* target = Window::FromHandle(msg.hwnd);
        if (target && WantsReturn(target->Widget())) return false;  // a new line in a multi-line edit
        SendMessage(WM_COMMAND, IDOK, 0);
        return true;
    }
    if (msg.wParam == VK_ESCAPE) {
        SendMessage(WM_COMMAND, IDCANCEL, 0);
        return true;
    }
    return false;
}

LRESULT Dialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog() ? 1 : 0;
    case WM_COMMAND:
        // Enter and Escape (no control) and clicks of the buttons with these ids.
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDOK) OnOK();
        else if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDCANCEL) OnCancel();
        return 0;
    case WM_CLOSE: OnCancel(); return 0;
    default: return Window::WindowProc(message, wParam, lParam);
    }
}

}  // namespace platform
