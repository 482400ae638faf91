#include "CGalleryScreenshot.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include "CGalleryDlg.h"
#include "platform/core/Messages.h"

namespace {

// Where the main window goes: left on an 800 x 500 screen, leaving room for
// the popup on its right.
constexpr int kMainLeft = 40;
constexpr int kMainTop = 100;
// A dark slate desktop, lighter than the windows' bodies.
constexpr QRgb kDesktopColor = 0x26303b;
// Waits for the windows to show up, 20 ms apart, at most 10 s in all.
constexpr int kPollMs = 20;
constexpr int kMaxPolls = 500;

bool IsExposed(const QWidget* widget) {
    return widget && widget->isVisible() && widget->windowHandle() && widget->windowHandle()->isExposed();
}

}  // namespace

CGalleryScreenshot::CGalleryScreenshot(CGalleryDlg& dialog, std::string file)
    : m_dialog(dialog), m_file(std::move(file)) {
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &CGalleryScreenshot::Poll);
}

void CGalleryScreenshot::Start() { QTimer::singleShot(0, this, &CGalleryScreenshot::Arrange); }

void CGalleryScreenshot::ShowDesktop() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    m_pDesktop = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    QPalette palette = m_pDesktop->palette();
    palette.setColor(QPalette::Window, QColor(kDesktopColor));
    m_pDesktop->setPalette(palette);
    m_pDesktop->setAutoFillBackground(true);
    m_pDesktop->setGeometry(screen->geometry());
    m_pDesktop->show();
    m_pDesktop->lower();
}

void CGalleryScreenshot::Arrange() {
    ShowDesktop();
    m_dialog.SetWindowPos(kMainLeft, kMainTop, 0, 0, platform::SWP_NOSIZE | platform::SWP_NOZORDER);
    m_dialog.OpenPhotoInfo();
    m_poll.start();
}

bool CGalleryScreenshot::AllExposed() const {
    const CPhotoInfoDlg* popup = m_dialog.PhotoInfo();
    return IsExposed(m_pDesktop.get()) && IsExposed(m_dialog.Widget()) && popup && IsExposed(popup->Widget());
}

void CGalleryScreenshot::Poll() {
    if (AllExposed()) {
        Finish(true);
    } else if (++m_nPolls >= kMaxPolls) {
        std::fprintf(stderr, "KivoGallery: the windows did not appear on the screen; no screenshot taken\n");
        Finish(false);
    }
}

void CGalleryScreenshot::Finish(bool grab) {
    m_poll.stop();
    if (grab) {
        // Paint every window now, so that the grab sees their finished pixels.
        m_pDesktop->repaint();
        m_dialog.Widget()->repaint();
        m_dialog.PhotoInfo()->Widget()->repaint();
        QScreen* screen = QGuiApplication::primaryScreen();
        const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
        m_succeeded = !shot.isNull() && shot.save(QString::fromStdString(m_file), "PNG");
        if (!m_succeeded) std::fprintf(stderr, "KivoGallery: cannot write the screenshot to %s\n", m_file.c_str());
    }
    m_dialog.EndDialog(platform::IDOK);
}
