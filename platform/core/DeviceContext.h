#pragma once
// Drawing on a window during WM_ERASEBKGND and WM_PAINT (both carry a
// DeviceContext* in wParam), or on a bitmap. Valid only for the duration of
// the message or the object.
#include <memory>
#include <string_view>

#include "Bitmap.h"
#include "WinTypes.h"

class QPainter;

namespace platform {

// DrawText formats.
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_SINGLELINE = 0x0020;

// The text metrics the programs use: the line height and its parts, in pixels.
struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
};

class DeviceContext {
public:
    explicit DeviceContext(QPainter& painter);  // borrows the painter
    explicit DeviceContext(Bitmap& target);     // draws into the bitmap
    // An information context of the display: it measures text and draws
    // nowhere. Needs no window; user-interface thread.
    DeviceContext();
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // Copies the whole bitmap with its top-left at (x, y).
    void DrawBitmap(const Bitmap& bitmap, int x, int y);
    // Copies width x height pixels from (srcX, srcY) of the bitmap to (x, y).
    void BitBlt(int x, int y, int width, int height, const Bitmap& bitmap, int srcX, int srcY);
    void FillSolidRect(const RECT& rect, COLORREF color);
    void FrameRect(const RECT& rect, COLORREF color, int thickness = 1);
    void SetTextColor(COLORREF color);
    // Font by face (UTF-8) and pixel height; weight 700 is bold.
    void SetFont(std::string_view face, int pixelHeight, int weight = 400);
    void TextOut(int x, int y, std::string_view text);
    void DrawText(std::string_view text, const RECT& rect, UINT format);

    // Like SetFont, but a face that is not installed (the Windows Korean face
    // 굴림 among them) falls back to NanumGothic, the Korean font the dialogs
    // are laid out with, before the system's default font.
    void SelectFont(std::string_view face, int pixelHeight, int weight = 400);
    // The size of one line of text (UTF-8) in the current font, every
    // character as written (an ampersand is measured like any other).
    SIZE GetTextExtent(std::string_view text) const;
    // The current font's line height, ascent and descent.
    TEXTMETRIC GetTextMetrics() const;
    // A one-pixel line in the colour from (x1, y1) towards (x2, y2), leaving
    // out the end point, as LineTo does.
    void DrawLine(int x1, int y1, int x2, int y2, COLORREF color);
    // Like BitBlt, but the source pixels of the key colour are left out. A
    // source rectangle reaching outside the bitmap copies only its inside.
    void TransparentBlt(int x, int y, int width, int height, const Bitmap& bitmap, int srcX, int srcY, COLORREF key);
    // Writes one line with its top-left at (x, y) the way menus show their
    // choice keys: the character after an ampersand is underlined and the
    // ampersand left out; "&&" writes one ampersand. Not clipped.
    void TextOutPrefixed(int x, int y, std::string_view text);

    QPainter& Painter() { return *m_painter; }

private:
    std::unique_ptr<Bitmap> m_ownTarget;  // the information context's stand-in surface
    std::unique_ptr<QPainter> m_ownPainter;
    QPainter* m_painter;  // m_ownPainter, or the borrowed one
    COLORREF m_textColor = 0;
};

}  // namespace platform
