#pragma once
// The process's windows by handle. A handle belongs to a widget (kept in a
// widget property) from its first use until the widget is destroyed or
// retired; the object bound to it may change, and a widget that no object is
// bound to gets a plain Window on demand.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string_view>
#include <unistd.h>
#include <unordered_map>

#include "Window.h"

namespace platform {

class WindowTable : public QObject {
    Q_OBJECT
public:
    static WindowTable& Get();
    ~WindowTable() override;

    // The widget's handle, allocated on first use.
    HWND HandleOf(QWidget* widget);
    QWidget* WidgetOf(HWND hwnd) const;
    // The bound object, or a plain one made on demand; nullptr for a dead handle.
    Window* WindowOf(HWND hwnd);
    void Bind(QWidget* widget, Window* window);
    void Unbind(QWidget* widget, Window* window);
    // Forgets a handle at once (the widget is about to be deleted).
    void Retire(HWND hwnd);
    HWND FindTopLevel(std::string_view caption) const;
    // Queues a message for a local window; delivered from the event loop.
    // Any thread: queues the message for the user-interface thread, where
    // the handle is looked up (the message is dropped when it is gone).
    void PostFromAnyThread(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

signals:
    // A handle was forgotten: its window was destroyed or is about to be.
    void Retired(HWND hwnd);

protected:
    void customEvent(QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> widget;
        Window* bound = nullptr;        // not owned
        std::unique_ptr<Window> plain;  // made on demand for unbound widgets
    };
    std::unordered_map<HWND, Entry> m_entries;
};

}  // namespace platform
