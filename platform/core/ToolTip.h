#pragma once
// A tool-tip control: texts for tool windows, shown near the cursor after the
// automatic delay while the mouse rests on the tool, hidden at once when it
// leaves or presses, or when the tool or its window is hidden, minimised or
// deactivated. It watches its tools itself, so no message relaying is needed.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <map>
#include <memory>
#include <string_view>

#include "Window.h"

class QLabel;

namespace platform {

class ToolTip : public QObject {
    Q_OBJECT
public:
    ToolTip();
    ~ToolTip() override;
    // Makes the tip for the owner window; false when the owner has no window.
    bool Create(Window* owner);
    bool IsCreated() const { return m_created; }
    // Registers or updates the text of a tool window.
    void AddTool(Window* tool, std::string_view text);
    void UpdateTipText(Window* tool, std::string_view text) { AddTool(tool, text); }
    std::string GetText(Window* tool) const;
    void Activate(bool active) { m_active = active; }
    void SetMaxTipWidth(int pixels) { m_maxWidth = pixels; }
    void SetDelayTime(int milliseconds) { m_delayMs = milliseconds; }
    // The tip window is on screen now, for that tool.
    bool IsShowing(Window* tool) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pending or shown tip belongs to this tool or to a tool of this window.
    bool IsAbout(QObject* watched) const;
    void Wait(QWidget* tool);
    void Show();
    void Hide();

    bool m_created = false;
    bool m_active = true;
    int m_maxWidth = 0;
    int m_delayMs = 500;
    std::map<QObject*, QString> m_texts;  // tool widget -> text; entries leave with their widget
    QPointer<QWidget> m_pending;          // the tool the pointer rests on
    QPointer<QWidget> m_shownFor;         // the tool whose tip is on screen
    std::unique_ptr<QLabel> m_label;      // the tip window, made at the first show
    QTimer m_timer;
};

}  // namespace platform
