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

class DeviceContext {
public:
    explicit DeviceContext(QPainter& painter);  // borrows the painter
    explicit DeviceContext(Bitmap& target);     // draws into the bitmap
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

    QPainter& Painter() { return *m_painter; }

private:
    std::unique_ptr<QPainter> m_ownPainter;
    QPainter* m_painter;  // m_ownPainter, or the borrowed one
    COLORREF m_textColor = 0;
};

}  // namespace platform
