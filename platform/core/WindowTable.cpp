#include "WindowTable.h"

#include "WindowRegistry.h"

#include <QCoreApplication>
#include <QEvent>

namespace platform {

namespace {
constexpr const char* kHandleProperty = "kivo_hwnd";

class PostedMessage : public QEvent {
public:
    static QEvent::Type TypeId() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    PostedMessage(HWND h, UINT m, WPARAM w, LPARAM l) : QEvent(TypeId()), hwnd(h), message(m), wParam(w), lParam(l) {}
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
}  // namespace

WindowTable& WindowTable::Get() {
    static WindowTable table;
    return table;
}

WindowTable::~WindowTable() {
    // Plain windows unbind themselves while they go; let them find an empty table.
    auto entries = std::move(m_entries);
    m_entries.clear();
}

HWND WindowTable::HandleOf(QWidget* widget) {
    if (!widget) return 0;
    const QVariant stored = widget->property(kHandleProperty);
    if (stored.isValid()) return stored.toLongLong();
    const HWND hwnd = AllocateHandle();
    widget->setProperty(kHandleProperty, static_cast<qlonglong>(hwnd));
    m_entries[hwnd].widget = widget;
    connect(widget, &QObject::destroyed, this, [this, hwnd] { Retire(hwnd); });
    return hwnd;
}

QWidget* WindowTable::WidgetOf(HWND hwnd) const {
    const auto it = m_entries.find(hwnd);
    return it == m_entries.end() ? nullptr : it->second.widget.data();
}

Window* WindowTable::WindowOf(HWND hwnd) {
    const auto it = m_entries.find(hwnd);
    if (it == m_entries.end() || !it->second.widget) return nullptr;
    Entry& entry = it->second;
    if (entry.bound) return entry.bound;
    if (!entry.plain) {
        auto plain = std::make_unique<Window>();
        plain->Attach(entry.widget);  // binds itself through Bind()
        entry.bound = nullptr;
        entry.plain = std::move(plain);
    }
    return entry.plain.get();
}

void WindowTable::Bind(QWidget* widget, Window* window) {
    const HWND hwnd = HandleOf(widget);
    Entry& entry = m_entries[hwnd];
    if (entry.plain && entry.plain.get() != window) {
        std::unique_ptr<Window> old = std::move(entry.plain);
        old->Detach();
    }
    if (!entry.plain || entry.plain.get() != window) entry.bound = window;
}

void WindowTable::Unbind(QWidget* widget, Window* window) {
    const QVariant stored = widget ? widget->property(kHandleProperty) : QVariant();
    if (!stored.isValid()) return;
    const auto it = m_entries.find(stored.toLongLong());
    if (it != m_entries.end() && it->second.bound == window) it->second.bound = nullptr;
}

void WindowTable::Retire(HWND hwnd) {
    const auto it = m_entries.find(hwnd);
    if (it == m_entries.end()) return;
    Entry entry = std::move(it->second);
    m_entries.erase(it);
    if (entry.widget) entry.widget->setProperty(kHandleProperty, QVariant());
    emit Retired(hwnd);
    // entry.plain is destroyed here; its widget is gone or being deleted.
}

HWND WindowTable::FindTopLevel(std::string_view caption) const {
    const QString wanted = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
    for (const auto& [hwnd, entry] : m_entries) {
        if (entry.widget && entry.widget->isWindow() && entry.widget->windowTitle() == wanted) return hwnd;
    }
    return 0;
}

bool WindowTable::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!WidgetOf(hwnd)) return false;
    QCoreApplication::postEvent(this, new PostedMessage(hwnd, message, wParam, lParam));
    return true;
}

void WindowTable::PostFromAnyThread(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    QCoreApplication::postEvent(this, new PostedMessage(hwnd, message, wParam, lParam));
}

void WindowTable::customEvent(QEvent* event) {
    if (event->type() != PostedMessage::TypeId()) return;
    const auto* posted = static_cast<PostedMessage*>(event);
    if (Window* window = WindowOf(posted->hwnd)) window->SendMessage(posted->message, posted->wParam, posted->lParam);
}

}  // namespace platform
