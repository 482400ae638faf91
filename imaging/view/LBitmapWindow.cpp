#include "LBitmapWindow.h"

#include "BitmapView.h"
#include "PictureRender.h"
#include "platform/core/Controls.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"

namespace imaging {

LBitmapWindow::LBitmapWindow() = default;

LBitmapWindow::~LBitmapWindow() = default;

platform::HWND LBitmapWindow::CreateWnd(platform::Window* parent, int id, platform::DWORD style, int x, int y, int cx,
                                        int cy) {
    if (m_view) return 0;
    auto view = std::make_unique<BitmapView>([this](platform::DeviceContext& dc) { Paint(dc); });
    if (!view->Create("", platform::RECT{x, y, x + cx, y + cy}, parent)) return 0;
    view->SetDlgCtrlID(id);
    m_view = std::move(view);
    m_stale = true;
    if ((style & platform::WS_VISIBLE) != 0) m_view->ShowWindow(platform::SW_SHOW);
    return m_view->GetSafeHwnd();
}

platform::HWND LBitmapWindow::GetBitmapWnd() const { return m_view ? m_view->GetSafeHwnd() : 0; }

int LBitmapWindow::SetZoomMode(int mode, bool repaint) {
    if (mode != kZoomOwnSize && mode != kZoomFit) return kErrorInvalidParameter;
    if (mode != m_zoomMode) {
        m_zoomMode = mode;
        m_stale = true;
    }
    if (repaint && m_view) m_view->Invalidate();
    return kSuccess;
}

int LBitmapWindow::Move(const platform::RECT& rect, bool repaint) {
    if (!m_view) return kErrorNoWindow;
    m_view->MoveWindow(rect, repaint);
    return kSuccess;
}

void LBitmapWindow::OnPictureChanged() {
    m_stale = true;
    if (m_view) m_view->Invalidate();
}

void LBitmapWindow::Paint(platform::DeviceContext& dc) {
    const platform::RECT client = m_view->GetClientRect();
    if (m_stale || !m_shown || m_shown->Width() != client.Width() || m_shown->Height() != client.Height()) {
        m_shown = std::make_unique<platform::Bitmap>(
            RenderPicture(GetPixels(), client.Width(), client.Height(), m_zoomMode));
        m_stale = false;
    }
    if (m_shown->IsEmpty()) return;
    dc.DrawBitmap(*m_shown, 0, 0);
}

}  // namespace imaging
