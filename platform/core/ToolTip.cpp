#include "ToolTip.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

// The tip's offset from the pointer's hot spot: below the arrow.
constexpr QPoint kCursorOffset(2, 20);

}  // namespace

ToolTip::ToolTip() {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ToolTip::Show);
}

ToolTip::~ToolTip() {
    for (const auto& [tool, text] : m_texts) {
        tool->removeEventFilter(this);
        if (auto* widget = qobject_cast<QWidget*>(tool); widget && widget->window() != widget) {
            widget->window()->removeEventFilter(this);
        }
    }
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
        // Its window going away (minimised, hidden, left) takes the tip along.
        if (widget->window() != widget) widget->window()->installEventFilter(this);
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

bool ToolTip::IsShowing(Window* tool) const {
    return tool && m_label && m_label->isVisible() && m_shownFor && m_shownFor == tool->Widget();
}

bool ToolTip::IsAbout(QObject* watched) const {
    for (const QWidget* tool : {m_pending.data(), m_shownFor.data()}) {
        if (tool && (tool == watched || tool->window() == watched)) return true;
    }
    return false;
}

bool ToolTip::eventFilter(QObject* watched, QEvent* event) {
    const bool isTool = m_texts.contains(watched);
    switch (event->type()) {
    case QEvent::HoverEnter:
        if (isTool) Wait(static_cast<QWidget*>(watched));
        break;
    case QEvent::HoverMove:
        // Coming to rest on the tool again after its tip went brings it back.
        if (isTool && m_shownFor != watched && !(m_timer.isActive() && m_pending == watched)) {
            Wait(static_cast<QWidget*>(watched));
        }
        break;
    // The pointer leaving or pressing, the tool or its window (watched for
    // each tool it holds) hidden, minimised, restored or deactivated.
    case QEvent::HoverLeave:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::WindowDeactivate:
        if (IsAbout(watched)) Hide();
        break;
    case QEvent::ToolTip: return isTool;  // we show tips ourselves
    default: break;
    }
    return false;
}

void ToolTip::Wait(QWidget* tool) {
    if (m_shownFor && m_shownFor != tool) Hide();
    if (!m_active) return;
    m_pending = tool;
    m_timer.start(m_delayMs);
}

void ToolTip::Show() {
    QWidget* tool = m_pending.data();
    if (!tool || !tool->isVisible() || tool->window()->isMinimized()) return;
    // Only where the pointer still is: a tip for a tool it left is never shown.
    if (!tool->rect().contains(tool->mapFromGlobal(QCursor::pos()))) return;
    const auto it = m_texts.find(tool);
    if (it == m_texts.end() || it->second.isEmpty()) return;
    if (!m_label) {
        m_label = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::BypassGraphicsProxyWidget);
        m_label->setObjectName(QStringLiteral("kivo_tooltip"));
        m_label->setForegroundRole(QPalette::ToolTipText);
        m_label->setBackgroundRole(QPalette::ToolTipBase);
        m_label->setAutoFillBackground(true);
        m_label->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_label->setMargin(2);
        m_label->setTextFormat(Qt::PlainText);
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_label->setPalette(QGuiApplication::palette());
    m_label->setFont(tool->font());
    m_label->setWordWrap(false);
    m_label->setText(it->second);
    m_label->adjustSize();
    if (m_maxWidth > 0 && m_label->width() > m_maxWidth) {
        m_label->setWordWrap(true);
        m_label->setFixedWidth(m_maxWidth);
        m_label->adjustSize();
    } else {
        m_label->setMinimumWidth(0);
        m_label->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    QPoint at = QCursor::pos() + kCursorOffset;
    if (const QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) {
        const QRect area = screen->availableGeometry();
        at.setX(std::min(at.x(), area.right() - m_label->width()));
        if (at.y() + m_label->height() > area.bottom()) at.setY(QCursor::pos().y() - m_label->height() - 4);
    }
    m_label->move(at);
    m_shownFor = tool;
    m_label->show();
}

void ToolTip::Hide() {
    m_timer.stop();
    m_pending = nullptr;
    m_shownFor = nullptr;
    if (m_label) m_label->hide();
}

}  // namespace platform
