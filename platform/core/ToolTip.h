#pragma once
// A tool-tip control: texts for tool windows, shown near the cursor after the
// automatic delay while the mouse rests on the tool, hidden when it leaves
// or presses. It watches its tools itself, so no message relaying is needed.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <map>
#include <string_view>

#include "Window.h"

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show();

    bool m_created = false;
    bool m_active = true;
    int m_maxWidth = 0;
    int m_delayMs = 500;
    std::map<QObject*, QString> m_texts;  // tool widget -> text; entries leave with their widget
    QPointer<QWidget> m_pending;
    QTimer m_timer;
};

}  // namespace platform
