#include "SkinDialog.h"

#include "BitmapToRegion.h"
#include "platform/core/DeviceContext.h"

using namespace platform;

void ApplyPlainShape(Window& window, const Bitmap* background) {
    RegionPtr region = BitmapToRegion(background, kSkinKeyColor, kSkinKeyTolerance);
    if (!region) return;
    const RECT box = region->BoundingBox();
    window.SetWindowPos(0, 0, box.Width(), box.Height(), SWP_NOMOVE | SWP_NOZORDER);
    window.SetWindowRgn(std::move(region), true);
}

void ApplyCaptionedShape(Window& window, const Bitmap* background, SkinShape sizeFrom) {
    RegionPtr region = BitmapToRegion(background, kSkinKeyColor, kSkinKeyTolerance);
    if (!region) return;
    const RECT box = region->BoundingBox();
    const int width = sizeFrom == SkinShape::CaptionedBitmapSize ? background->Width() : box.Width();
    const int height = sizeFrom == SkinShape::CaptionedBitmapSize ? background->Height() : box.Height();
    const int windowWidth = width + 2 * kSkinFrameWidth;
    const int windowHeight = height + kSkinCaptionHeight + 2 * kSkinFrameHeight;
    window.SetWindowPos(0, 0, windowWidth, windowHeight, SWP_NOMOVE | SWP_NOZORDER);
    region->Offset(kSkinFrameWidth, kSkinFrameHeight + kSkinCaptionHeight);
    region->Intersect(Region(RECT{kSkinFrameWidth, kSkinFrameHeight + kSkinCaptionHeight, windowWidth, windowHeight}));
    window.SetWindowRgn(std::move(region), true);
}

void ApplyButtonShape(Window& window, const Region& shape) {
    window.SetWindowRgn(std::make_unique<Region>(shape), true);
}

void CSkinDialog::SetSkin(BitmapPtr background, SkinShape shape) {
    m_background = std::move(background);
    if (shape == SkinShape::Plain) {
        ApplyPlainShape(*this, m_background.get());
    } else {
        ApplyCaptionedShape(*this, m_background.get(), shape);
    }
    Invalidate();
}

LRESULT CSkinDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        if (m_background && wParam) {
            reinterpret_cast<DeviceContext*>(wParam)->DrawBitmap(*m_background, 0, 0);
            return 1;
        }
        return Dialog::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDOWN:
        // A press on the body moves the window, as a press on a caption would.
        if (m_dragByBody) SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, lParam);
        return Dialog::WindowProc(message, wParam, lParam);
    default: return Dialog::WindowProc(message, wParam, lParam);
    }
}
