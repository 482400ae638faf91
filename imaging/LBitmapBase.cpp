#include "LBitmapBase.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "imaging/codecs/BmpCodec.h"
#include "imaging/codecs/JpegCodec.h"
#include "imaging/codecs/PictureFile.h"

namespace imaging {

LBitmapBase& LBitmapBase::operator=(const LBitmapBase& other) {
    if (this != &other) {
        LBase::operator=(other);
        Replace(other.m_pixels);
    }
    return *this;
}

LBitmapBase::LBitmapBase(LBitmapBase&& other) noexcept : LBase(std::move(other)), m_pixels(std::move(other.m_pixels)) {
    other.m_pixels = {};
}

LBitmapBase& LBitmapBase::operator=(LBitmapBase&& other) noexcept {
    if (this != &other) {
        LBase::operator=(std::move(other));
        m_pixels = std::exchange(other.m_pixels, {});
        m_accessCount = 0;
        OnPictureChanged();
    }
    return *this;
}

int LBitmapBase::Replace(Pixels pixels) {
    m_pixels = std::move(pixels);
    m_accessCount = 0;
    OnPictureChanged();
    return m_pixels.IsEmpty() ? kErrorNotAllocated : kSuccess;
}

int LBitmapBase::Copy(const LBitmapBase& source) {
    if (&source == this) return IsAllocated() ? kSuccess : kErrorNotAllocated;
    try {
        return Replace(source.m_pixels);
    } catch (const std::bad_alloc&) {
        Replace({});
        return kErrorNoMemory;
    }
}

int LBitmapBase::Load(const std::string& file, int bitsPerPixel, int /*order*/, const void* loadOptions,
                      void* fileInfo) {
    Pixels pixels;
    int result = kErrorInvalidParameter;
    if ((bitsPerPixel == 0 || bitsPerPixel == 24) && loadOptions == nullptr && fileInfo == nullptr) {
        std::vector<std::uint8_t> bytes;
        result = codecs::ReadWholeFile(file, bytes);
        // The picture is replaced either way: its memory can hold the new one.
        std::vector<std::uint8_t> reuse = std::move(m_pixels.data);
        if (result == kSuccess) result = codecs::DecodePicture(bytes, {bitsPerPixel, kMaxPixels, &reuse}, pixels);
    }
    Replace(std::move(pixels));
    return result;
}

int LBitmapBase::Save(const std::string& file, int format, int bitsPerPixel, int qualityFactor, int /*flags*/,
                      const void* /*saveOptions*/) const {
    if (m_pixels.IsEmpty()) return kErrorNotAllocated;
    if (bitsPerPixel == 0) bitsPerPixel = m_pixels.bitsPerPixel;
    if (bitsPerPixel != 24 && !(bitsPerPixel == 8 && m_pixels.bitsPerPixel == 8)) return kErrorInvalidParameter;
    std::vector<std::uint8_t> bytes;
    int result = kErrorInvalidParameter;
    try {
        result = Encode(format, bitsPerPixel, qualityFactor, bytes);
    } catch (const std::bad_alloc&) {
        result = kErrorNoMemory;
    }
    if (result != kSuccess) return result;
    return codecs::ReplaceFile(file, bytes);
}

int LBitmapBase::Encode(int format, int bitsPerPixel, int qualityFactor, std::vector<std::uint8_t>& bytes) const {
    int result = kErrorInvalidParameter;
    if (format == kFileBmp) {
        result = codecs::EncodeBmp(m_pixels, bitsPerPixel, bytes);
    } else if (format == kFileJpeg) {
        const int quality = codecs::JpegQualityForFactor(qualityFactor);
        if (bitsPerPixel == 24 && m_pixels.bitsPerPixel == 8) {
            // JPEG keeps a grey picture in one channel either way; widen it
            // only to honour the 24 bits asked for.
            Pixels wide = Pixels::Make(m_pixels.width, m_pixels.height, 24);
            for (int y = 0; y < m_pixels.height; ++y) {
                const std::uint8_t* src = m_pixels.Row(y);
                std::uint8_t* dst = wide.Row(y);
                for (int x = 0; x < m_pixels.width; ++x) dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = src[x];
            }
            result = codecs::EncodeJpeg(wide, quality, bytes);
        } else {
            result = codecs::EncodeJpeg(m_pixels, quality, bytes);
        }
    }
    return result;
}

int LBitmapBase::ConvertFromDIB(const BITMAPINFOHEADER& info, std::span<const std::uint8_t> bits) {
    Pixels pixels;
    const std::int64_t width = info.biWidth;
    const std::int64_t height = info.biHeight < 0 ? -std::int64_t{info.biHeight} : std::int64_t{info.biHeight};
    int result = kSuccess;
    if (info.biSize != 40 || info.biPlanes != 1 || info.biCompression != BI_RGB ||
        (info.biBitCount != 24 && info.biBitCount != 32) || width <= 0 || height <= 0) {
        result = kErrorInvalidParameter;
    } else if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) {
        result = kErrorTooLarge;
    } else {
        const std::size_t pixelBytes = info.biBitCount / 8u;
        const std::size_t rowBytes = (static_cast<std::size_t>(width) * pixelBytes + 3) & ~std::size_t{3};
        if (bits.size() < rowBytes * static_cast<std::size_t>(height)) {
            result = kErrorInvalidParameter;
        } else {
            try {
                pixels = Pixels::Make(static_cast<int>(width), static_cast<int>(height), 24);
            } catch (const std::bad_alloc&) {
                result = kErrorNoMemory;
            }
        }
        if (result == kSuccess) {
            const bool bottomUp = info.biHeight > 0;
            for (int y = 0; y < pixels.height; ++y) {
                const int fileRow = bottomUp ? pixels.height - 1 - y : y;
                const std::uint8_t* src = bits.data() + static_cast<std::size_t>(fileRow) * rowBytes;
                std::uint8_t* dst = pixels.Row(y);
                if (pixelBytes == 3) {
                    std::memcpy(dst, src, static_cast<std::size_t>(pixels.width) * 3);
                } else {
                    for (int x = 0; x < pixels.width; ++x) std::memcpy(dst + 3 * x, src + 4 * x, 3);
                }
            }
        }
    }
    Replace(std::move(pixels));
    return result;
}

int LBitmapBase::Access() {
    if (m_pixels.IsEmpty()) return kErrorNotAllocated;
    ++m_accessCount;
    return kSuccess;
}

int LBitmapBase::Release() {
    if (m_accessCount == 0) return kErrorNotAccessed;
    if (--m_accessCount == 0) OnPictureChanged();  // rows written with PutRow show now
    return kSuccess;
}

int LBitmapBase::GetRow(LBuffer& buffer, int row) const {
    int result = kSuccess;
    if (m_pixels.IsEmpty()) result = kErrorNotAllocated;
    else if (m_accessCount == 0) result = kErrorNotAccessed;
    else if (row < 0 || row >= m_pixels.height) result = kErrorInvalidParameter;
    if (result != kSuccess) {
        buffer.Free();
        return result;
    }
    try {
        buffer.Copy(m_pixels.Row(row), static_cast<std::size_t>(m_pixels.stride));
    } catch (const std::bad_alloc&) {
        buffer.Free();
        return kErrorNoMemory;
    }
    return m_pixels.stride;
}

int LBitmapBase::PutRow(const LBuffer& buffer, int row) {
    if (m_pixels.IsEmpty()) return kErrorNotAllocated;
    if (m_accessCount == 0) return kErrorNotAccessed;
    const std::size_t size = buffer.GetSize();
    if (row < 0 || row >= m_pixels.height || size == 0 || size > static_cast<std::size_t>(m_pixels.stride))
        return kErrorInvalidParameter;
    std::memcpy(m_pixels.Row(row), buffer.Lock(), size);
    return static_cast<int>(size);
}

void LBitmapBase::Free() { Replace({}); }

int LBitmapBase::SetHandle(const void* handle, bool /*freePrevious*/) {
    if (handle != nullptr) return kErrorInvalidParameter;
    Free();
    return kSuccess;
}

int LBitmapBase::SetPixels(Pixels pixels) {
    if (!pixels.IsEmpty()) {
        const bool layout = (pixels.bitsPerPixel == 24 || pixels.bitsPerPixel == 8) &&
                            pixels.stride == Pixels::StrideFor(pixels.width, pixels.bitsPerPixel) &&
                            pixels.data.size() == static_cast<std::size_t>(pixels.stride) * pixels.height;
        if (!layout) return kErrorInvalidParameter;
    }
    Replace(std::move(pixels));
    return kSuccess;
}

}  // namespace imaging
