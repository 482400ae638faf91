#include "viewer/app/CViewerScreenshot.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "viewer/app/CViewerDlg.h"

namespace {

constexpr QRgb kDesktopColor = 0x26303b;
constexpr int kPollMs = 20;
constexpr int kMaxPolls = 1500;  // 30 s in all
// Once both windows show, the picture runs this many polls (about a second
// and a half) so that the moving picture and its clock are on the screen.
constexpr int kLivePolls = 75;

bool IsExposed(const QWidget* widget) {
    return widget && widget->isVisible() && widget->windowHandle() && widget->windowHandle()->isExposed();
}

}  // namespace

CViewerScreenshot::CViewerScreenshot(CViewerDlg& dialog, std::string file)
    : m_dialog(dialog), m_file(std::move(file)) {
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &CViewerScreenshot::Poll);
}

void CViewerScreenshot::Start() {
    QTimer::singleShot(0, this, [this] {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            m_pDesktop = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint |
                                                                Qt::WindowDoesNotAcceptFocus);
            QPalette palette = m_pDesktop->palette();
            palette.setColor(QPalette::Window, QColor(kDesktopColor));
            m_pDesktop->setPalette(palette);
            m_pDesktop->setAutoFillBackground(true);
            m_pDesktop->setGeometry(screen->geometry());
            m_pDesktop->show();
            m_pDesktop->lower();
        }
        m_poll.start();
    });
}

void CViewerScreenshot::Poll() {
    const bool live = IsExposed(m_dialog.Widget()) && IsExposed(m_dialog.Preview().Widget()) &&
                      m_dialog.Capture().m_nPreviewing == 1;
    if (live && ++m_nLivePolls >= kLivePolls) {
        Finish(true);
    } else if (++m_nPolls >= kMaxPolls) {
        std::fprintf(stderr, "KivoView: the live picture did not appear on the screen; no screenshot taken\n");
        Finish(false);
    }
}

void CViewerScreenshot::Finish(bool grab) {
    m_poll.stop();
    if (grab) {
        if (m_pDesktop) m_pDesktop->repaint();
        m_dialog.Widget()->repaint();
        m_dialog.Preview().Widget()->repaint();
        QScreen* screen = QGuiApplication::primaryScreen();
        const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
        m_succeeded = !shot.isNull() && shot.save(QString::fromStdString(m_file), "PNG");
        if (!m_succeeded) std::fprintf(stderr, "KivoView: cannot write the screenshot to %s\n", m_file.c_str());
    }
    m_dialog.SendMessage(platform::WM_CLOSE);
}
