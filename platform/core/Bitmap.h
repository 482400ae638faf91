#pragma once
// A device-independent bitmap of 32-bit pixels (0xAARRGGBB words, alpha unused),
// rows top-down. It stands in for the GDI bitmap: skin packs produce them,
// static controls show them, BitmapToRegion reads them.
#include <cstdint>
#include <memory>

#include "WinTypes.h"

class QImage;

namespace platform {

class Bitmap {
public:
    // A black bitmap; width or height of 0 or below gives an empty bitmap.
    Bitmap(int width, int height);
    explicit Bitmap(const QImage& image);  // converted to 32-bit pixels
    ~Bitmap();
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);

    int Width() const;
    int Height() const;
    bool IsEmpty() const { return Width() == 0 || Height() == 0; }
    // Bytes from one row to the next (a multiple of 4).
    int BytesPerLine() const;
    // Row y (0 = top) as 0xAARRGGBB words.
    const std::uint32_t* Row(int y) const;
    std::uint32_t* Row(int y);
    // The pixel's colour as a COLORREF (0x00BBGGRR).
    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF color);
    void Fill(COLORREF color);

    const QImage& Image() const;  // for the platform's own drawing code

private:
    std::unique_ptr<QImage> m_image;
};

// The picture with every magenta (0xFF00FF) pixel made transparent: icons and
// image lists are keyed with that colour, as the skin packs paint them.
QImage WithTransparentKey(const QImage& image);

// Bitmaps are owned by whoever loaded them (a window keeps them in BitmapPtr
// members); an HBITMAP is a non-owning reference, 0 when there is none.
using BitmapPtr = std::unique_ptr<Bitmap>;
using HBITMAP = Bitmap*;

}  // namespace platform
