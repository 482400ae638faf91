/*
 * Carries pictures from whichever thread delivers them to the paint callback through m_picture,
 * which m_mutex guards together with m_repaintAsked. SetPicture stores the picture and queues a
 * call to the user-interface thread; that call invalidates the view, and painting fetches the
 * picture through Picture().
 */
#include "media/view/MoviePlayerWindow.h"

#include <QMetaObject>

#include "imaging/ErrorCodes.h"
#include "imaging/view/BitmapView.h"
#include "imaging/view/PictureRender.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/Window.h"

namespace imaging {

MoviePlayerWindow::MoviePlayerWindow() = default;

// Defined here because unique_ptr needs the complete BitmapView to delete it.
MoviePlayerWindow::~MoviePlayerWindow() = default;

bool MoviePlayerWindow::Create(platform::Window* parent, int id, bool visible, int x, int y, int cx, int cy) {
    auto view = std::make_unique<BitmapView>([this](platform::DeviceContext& dc) {
        const platform::RECT client = m_view->GetClientRect();
        // Pictures come fitted to the window while playing, so this is a
        // copy; a still frame at the movie's size is scaled here.
        dc.DrawBitmap(RenderPicture(*Picture(), client.Width(), client.Height(), kZoomFit), 0, 0);
    });
    if (!view->Create("", platform::RECT{x, y, x + cx, y + cy}, parent)) return false;
    view->SetDlgCtrlID(id);
    // The paint callback reads m_view, so the view is stored before it is shown.
    m_view = std::move(view);
    m_width = cx;
    m_height = cy;
    if (visible) m_view->ShowWindow(platform::SW_SHOW);
    return true;
}

platform::HWND MoviePlayerWindow::GetSafeHwnd() const { return m_view ? m_view->GetSafeHwnd() : 0; }

void MoviePlayerWindow::SetPicture(std::shared_ptr<const Pixels> pixels) {
    {
        std::lock_guard lock(m_mutex);
        m_picture = std::move(pixels);
        if (m_repaintAsked) return;
        m_repaintAsked = true;
    }
    QMetaObject::invokeMethod(
        &m_uiThread,
        [this] {
            {
                std::lock_guard lock(m_mutex);
                // Cleared before Invalidate, so a picture arriving from here on queues a repaint
                // of its own.
                m_repaintAsked = false;
            }
            if (m_view) m_view->Invalidate();
        },
        Qt::QueuedConnection);
}

std::shared_ptr<const Pixels> MoviePlayerWindow::Picture() const {
    std::lock_guard lock(m_mutex);
    // Before the first picture an empty one is returned, so the painter can dereference the
    // result.
    return m_picture ? m_picture : std::make_shared<const Pixels>();
}

}  // namespace imaging
