#include "ToolTip.h"

#include <QCursor>
#include <QEvent>
#include <QToolTip>
#include <QWidget>

namespace platform {

ToolTip::ToolTip() {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ToolTip::Show);
}

ToolTip::~ToolTip() {
    for (const auto& [tool, text] : m_texts) tool->removeEventFilter(this);
}

bool ToolTip::Create(Window* owner) {
    m_created = owner && owner->Widget();
    return m_created;
}

void ToolTip::AddTool(Window* tool, std::string_view text) {
    if (!m_created || !tool || !tool->Widget()) return;
    QWidget* widget = tool->Widget();
    if (!m_texts.contains(widget)) {
        widget->installEventFilter(this);
        widget->setAttribute(Qt::WA_Hover);
        connect(widget, &QObject::destroyed, this, [this, widget] { m_texts.erase(widget); });
    }
    m_texts[widget] = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToolTip::GetText(Window* tool) const {
    if (!tool || !tool->Widget()) return {};
    const auto it = m_texts.find(tool->Widget());
    return it == m_texts.end() ? std::string() : it->second.toStdString();
}

bool ToolTip::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        if (m_active && !m_timer.isActive() && !QToolTip::isVisible()) {
            m_pending = qobject_cast<QWidget*>(watched);
            m_timer.start(m_delayMs);
        }
        break;
    case QEvent::HoverLeave:
    case QEvent::MouseButtonPress:
        m_timer.stop();
        QToolTip::hideText();
        break;
    case QEvent::ToolTip: return true;  // we show tips ourselves
    default: break;
    }
    return false;
}

void ToolTip::Show() {
    if (!m_pending) return;
    const auto it = m_texts.find(m_pending.data());
    if (it == m_texts.end() || it->second.isEmpty()) return;
    QString text = it->second.toHtmlEscaped();
    if (m_maxWidth > 0) text = QStringLiteral("<div style='max-width:%1px'>%2</div>").arg(m_maxWidth).arg(text);
    QToolTip::showText(QCursor::pos(), text, m_pending);
}

}  // namespace platform
