#pragma once
// A picture view: a child window at a fixed pixel rectangle that shows its
// own picture (it is an LBitmap, so Copy, Load, Free and SetHandle(nullptr,
// 1) change what it shows) in one of the zoom modes of ZoomLayout.h, black
// where the picture does not cover. The picture is scaled into a bitmap once
// per change of picture, zoom or size; painting only copies that bitmap.
// User-interface thread.
#include <memory>

#include "imaging/LBitmap.h"
#include "platform/core/Bitmap.h"
#include "platform/core/WinTypes.h"

namespace platform {
class DeviceContext;
class Window;
}  // namespace platform

namespace imaging {

class BitmapView;

class LBitmapWindow : public LBitmap {
public:
    LBitmapWindow();
    ~LBitmapWindow() override;
    LBitmapWindow(const LBitmapWindow&) = delete;
    LBitmapWindow& operator=(const LBitmapWindow&) = delete;

    // Makes the view's window as a child of parent (a frameless top-level
    // window when parent is null) at x, y (parent's client coordinates), cx by
    // cy pixels, with control id id. Of style only WS_VISIBLE (0x10000000) is
    // used: the window is shown at once. Returns the window's handle; 0 when
    // the view already has a window.
    platform::HWND CreateWnd(platform::Window* parent, int id, platform::DWORD style, int x, int y, int cx, int cy);
    // The view's window handle; 0 before CreateWnd.
    platform::HWND GetBitmapWnd() const;
    // kZoomOwnSize or kZoomFit; anything else gives kErrorInvalidParameter
    // and keeps the mode. repaint: show the change at once.
    int SetZoomMode(int mode, bool repaint);
    int GetZoomMode() const { return m_zoomMode; }
    // Moves and sizes the window (parent's client coordinates);
    // kErrorNoWindow before CreateWnd.
    int Move(const platform::RECT& rect, bool repaint);

protected:
    void OnPictureChanged() override;

private:
    void Paint(platform::DeviceContext& dc);

    int m_zoomMode = kZoomOwnSize;
    std::unique_ptr<platform::Bitmap> m_shown;  // the picture as painted, view-sized
    bool m_stale = true;
    std::unique_ptr<BitmapView> m_view;  // last: goes first, while the rest still exists
};

}  // namespace imaging

using imaging::LBitmapWindow;
