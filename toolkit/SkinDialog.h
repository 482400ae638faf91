#pragma once
// The skinned window behaviour every visible window has: a background bitmap
// owned for the window's life, the window shaped from it by cutting away the
// magenta key colour, the background painted under the controls, and popup
// windows dragged by their body.
#include "platform/core/Bitmap.h"
#include "platform/core/Dialog.h"
#include "platform/core/Region.h"

// Our top-level windows are frameless: the dialog frame and caption metrics
// the captioned shape allows for are 0, so its shape equals the plain one but
// for the size it takes.
inline constexpr int kSkinFrameWidth = 0;
inline constexpr int kSkinFrameHeight = 0;
inline constexpr int kSkinCaptionHeight = 0;

inline constexpr platform::COLORREF kSkinKeyColor = 0xFF00FF;
inline constexpr platform::COLORREF kSkinKeyTolerance = 0x101010;

enum class SkinShape {
    Plain,                // pages, popups, effect dialogs, the converter
    CaptionedRegionSize,  // a main window sized to the region's bounding box
    CaptionedBitmapSize,  // a main window sized to the background bitmap
};

// Plain shape: the window takes the size of the region's bounding box (top-left
// kept) and the region as its shape; with no region nothing changes.
void ApplyPlainShape(platform::Window& window, const platform::Bitmap* background);
// Captioned shape: the window keeps a caption and frame outside the region.
void ApplyCaptionedShape(platform::Window& window, const platform::Bitmap* background, SkinShape sizeFrom);
// Button shape: the window region is a copy of the shape.
void ApplyButtonShape(platform::Window& window, const platform::Region& shape);

class CSkinDialog : public platform::Dialog {
public:
    using platform::Dialog::Dialog;

protected:
    // Takes the background (may be null: the window keeps its template size,
    // no shape) and shapes the window; call at the end of OnInitDialog before
    // placing controls.
    void SetSkin(platform::BitmapPtr background, SkinShape shape);
    const platform::Bitmap* Background() const { return m_background.get(); }
    // Pages of a host window are not dragged; popups are (the default).
    void SetDragByBody(bool drag) { m_dragByBody = drag; }

    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    platform::BitmapPtr m_background;
    bool m_dragByBody = true;
};
