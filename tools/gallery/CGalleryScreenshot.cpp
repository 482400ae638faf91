#include "CGalleryScreenshot.h"

#include <QGuiApplication>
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

void CGalleryScreenshot::Arrange() {
    m_dialog.SetWindowPos(kMainLeft, kMainTop, 0, 0, platform::SWP_NOSIZE | platform::SWP_NOZORDER);
    m_dialog.OpenPhotoInfo();
    m_poll.start();
}

bool CGalleryScreenshot::BothExposed() const {
    const CPhotoInfoDlg* popup = m_dialog.PhotoInfo();
    return IsExposed(m_dialog.Widget()) && popup && IsExposed(popup->Widget());
}

void CGalleryScreenshot::Poll() {
    if (BothExposed()) {
        Finish(true);
    } else if (++m_nPolls >= kMaxPolls) {
        std::fprintf(stderr, "KivoGallery: the windows did not appear on the screen; no screenshot taken\n");
        Finish(false);
    }
}

void CGalleryScreenshot::Finish(bool grab) {
    m_poll.stop();
    if (grab) {
        // Paint both windows now, so that the grab sees their finished pixels.
        m_dialog.Widget()->repaint();
        m_dialog.PhotoInfo()->Widget()->repaint();
        QScreen* screen = QGuiApplication::primaryScreen();
        const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
        m_succeeded = !shot.isNull() && shot.save(QString::fromStdString(m_file), "PNG");
        if (!m_succeeded) std::fprintf(stderr, "KivoGallery: cannot write the screenshot to %s\n", m_file.c_str());
    }
    m_dialog.EndDialog(platform::IDOK);
}
