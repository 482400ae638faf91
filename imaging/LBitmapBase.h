#pragma once
// A picture: 24-bit blue, green, red or 8-bit grey pixels (imaging::Pixels,
// rows top-down), with the file, row and conversion calls the programs make.
//
// Results: kSuccess (1), a positive count where a call says so, or a code
// below 1 (ErrorCodes.h; LBase::GetErrorString gives the text). A call that
// replaces the picture (Load, ConvertFromDIB, Copy) leaves it empty when it
// fails; other failing calls leave it as it was.
//
// Thread: an object is used by one thread at a time; different objects are
// independent (copies share nothing).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "imaging/Dib.h"
#include "imaging/ErrorCodes.h"
#include "imaging/LBase.h"
#include "imaging/LBuffer.h"
#include "imaging/Pixels.h"

namespace imaging {

class LBitmapBase : public LBase {
public:
    LBitmapBase() = default;
    ~LBitmapBase() override = default;
    // Copies are deep and start with their rows closed.
    LBitmapBase(const LBitmapBase& other) : LBase(other), m_pixels(other.m_pixels) {}
    LBitmapBase& operator=(const LBitmapBase& other);
    LBitmapBase(LBitmapBase&& other) noexcept;
    LBitmapBase& operator=(LBitmapBase&& other) noexcept;

    // Makes this picture an independent copy of source's pixels. An empty
    // source empties this one and returns kErrorNotAllocated.
    int Copy(const LBitmapBase& source);

    // Loads a JPEG, BMP or PNG file, recognised by its contents.
    // bitsPerPixel 0 keeps grey files grey (8 bits) and loads the rest at 24;
    // 24 loads everything at 24. order (kOrder*) is accepted and not used;
    // loadOptions and fileInfo must be null. Codes: kErrorFileNotFound,
    // kErrorFileRead, kErrorFormat, kErrorCorrupt, kErrorUnsupported,
    // kErrorTooLarge, kErrorNoMemory, kErrorInvalidParameter.
    int Load(const std::string& file, int bitsPerPixel = 0, int order = kOrderBgrOrGray,
             const void* loadOptions = nullptr, void* fileInfo = nullptr);

    // Writes the picture as kFileJpeg or kFileBmp. bitsPerPixel 24 writes
    // colour (a grey picture as equal blue, green and red); 8 (grey pictures
    // only) writes one grey channel; 0 writes the picture's own depth.
    // qualityFactor is the JPEG quality on the scale 2 (best) to 255 (see
    // codecs::JpegQualityForFactor; 30 gives libjpeg quality 86); BMP ignores
    // it. flags and saveOptions are accepted and not used. The file is
    // written beside the target and renamed over it, so a failed save
    // (kErrorFileWrite) leaves any old file whole and no partial file behind.
    int Save(const std::string& file, int format, int bitsPerPixel, int qualityFactor, int flags = 0,
             const void* saveOptions = nullptr) const;

    // Makes the picture from a device-independent bitmap: a 40-byte header
    // (biSize 40, one plane, BI_RGB, 24 or 32 bits per pixel; positive height
    // for rows bottom-up, negative for top-down) and its pixel bytes, rows
    // padded to 4 bytes. The bytes must hold every row; fewer give
    // kErrorInvalidParameter. 32-bit pixels lose their fourth byte.
    int ConvertFromDIB(const BITMAPINFOHEADER& info, std::span<const std::uint8_t> bits);

    // To 8-bit grey; bitsPerPixel must be 8. A grey picture stays as it is.
    int GrayScale(int bitsPerPixel);
    // True for an 8-bit grey picture.
    bool IsGrayScale() const;
    int Flip();     // top to bottom
    int Reverse();  // left to right
    // angle in hundredths of a degree, clockwise; flags kRotateResize grows
    // the picture to hold all of it; fill is the COLORREF (0x00BBGGRR) of the
    // uncovered corners. kErrorTooLarge when the grown picture would be over
    // the limits (the picture is unchanged).
    int Rotate(int angle, int flags, std::uint32_t fill);

    // 0 for an empty picture.
    int GetWidth() const { return m_pixels.IsEmpty() ? 0 : m_pixels.width; }
    int GetHeight() const { return m_pixels.IsEmpty() ? 0 : m_pixels.height; }
    // Bytes from one row to the next: width x 3 (or x 1 for grey) rounded up
    // to a multiple of 4; the padding bytes are 0.
    int GetBytesPerLine() const { return m_pixels.IsEmpty() ? 0 : m_pixels.stride; }
    int GetBitsPerPixel() const { return m_pixels.IsEmpty() ? 0 : m_pixels.bitsPerPixel; }
    bool IsAllocated() const { return !m_pixels.IsEmpty(); }

    // Opens the rows for GetRow/PutRow; calls nest, each Access wants a
    // Release. kErrorNotAllocated for an empty picture.
    int Access();
    // kErrorNotAccessed when no Access is open.
    int Release();
    // Copies row (0 = top) into buffer, GetBytesPerLine() bytes in blue,
    // green, red order (grey: one byte a pixel), and returns that count. On
    // failure the buffer is emptied: kErrorNotAllocated, kErrorNotAccessed,
    // kErrorInvalidParameter (row outside the picture), kErrorNoMemory.
    int GetRow(LBuffer& buffer, int row) const;
    // Writes buffer's bytes to the start of row and returns their count; the
    // rest of the row keeps its bytes. A buffer longer than
    // GetBytesPerLine(), an empty buffer or a row outside the picture gives
    // kErrorInvalidParameter and changes nothing.
    int PutRow(const LBuffer& buffer, int row);

    // Empties the picture.
    void Free();
    // Only a null handle is accepted: it empties the picture (the picture
    // owns its pixels, so freePrevious changes nothing). A non-null handle
    // gives kErrorInvalidParameter.
    int SetHandle(const void* handle, bool freePrevious);

    const Pixels& GetPixels() const { return m_pixels; }
    // Replaces the pixels (a 24-bit or 8-bit picture, or an empty one);
    // kErrorInvalidParameter for any other layout.
    int SetPixels(Pixels pixels);

protected:
    Pixels& MutablePixels() { return m_pixels; }
    // Called after every change of the pixels (views repaint).
    virtual void OnPictureChanged() {}

private:
    int Replace(Pixels pixels);
    int Encode(int format, int bitsPerPixel, int qualityFactor, std::vector<std::uint8_t>& bytes) const;

    Pixels m_pixels;
    int m_accessCount = 0;
};

}  // namespace imaging

using imaging::LBitmapBase;
