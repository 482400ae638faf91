#include "platform/core/ScreenShot.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/core/Window.h"

namespace platform {

namespace {

// Lighter than the skins' window bodies, so their outlines show.
constexpr QRgb kDesktopColor = 0x26303b;

bool IsExposed(const QWidget* widget) {
    return widget && widget->isVisible() && widget->windowHandle() && widget->windowHandle()->isExposed();
}

}  // namespace

ScreenShotDesktop::ScreenShotDesktop() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    m_widget = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    QPalette palette = m_widget->palette();
    palette.setColor(QPalette::Window, QColor(kDesktopColor));
    m_widget->setPalette(palette);
    m_widget->setAutoFillBackground(true);
    m_widget->setGeometry(screen->geometry());
    m_widget->show();
    m_widget->lower();
}

ScreenShotDesktop::~ScreenShotDesktop() = default;

bool ScreenShotDesktop::IsOnScreen() const { return IsExposed(m_widget.get()); }

void ScreenShotDesktop::Repaint() {
    if (m_widget) m_widget->repaint();
}

bool IsOnScreen(const Window& window) { return IsExposed(window.Widget()); }

bool SaveScreenShot(const std::string& file, ScreenShotDesktop& desktop, const std::vector<const Window*>& windows) {
    desktop.Repaint();
    for (const Window* window : windows) {
        if (window && window->Widget()) window->Widget()->repaint();
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
    return !shot.isNull() && shot.save(QString::fromStdString(file), "PNG");
}

}  // namespace platform
