#include "platform/resources/PngPayload.h"

#include <png.h>

#include <QImage>
#include <bit>
#include <cstring>

namespace platform {

namespace {

static_assert(std::endian::native == std::endian::little, "PNG_FORMAT_BGRA is QImage's RGB32 layout only on little-endian machines");

// libpng's simplified reader, released on every path.
class PngReader {
public:
    PngReader() {
        std::memset(&m_image, 0, sizeof m_image);
        m_image.version = PNG_IMAGE_VERSION;
    }
    ~PngReader() { png_image_free(&m_image); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_image& Image() { return m_image; }

private:
    png_image m_image;
};

}  // namespace

BitmapPtr DecodePngPayload(const char* data, std::size_t length, int width, int height) {
    PngReader reader;
    png_image& image = reader.Image();
    if (!png_image_begin_read_from_memory(&image, data, length)) return nullptr;
    if (image.width != static_cast<png_uint_32>(width) || image.height != static_cast<png_uint_32>(height))
        return nullptr;
    const bool hadAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Blue, green, red, alpha in memory is QImage's 32-bit layout on a
    // little-endian machine; an opaque payload comes with alpha 255.
    image.format = PNG_FORMAT_BGRA;
    QImage pixels(width, height, QImage::Format_RGB32);
    if (pixels.isNull()) return nullptr;
    if (!png_image_finish_read(&image, nullptr, pixels.bits(), static_cast<png_int_32>(pixels.bytesPerLine()),
                               nullptr))
        return nullptr;
    if (hadAlpha) {
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
            for (int x = 0; x < width; ++x) row[x] |= 0xFF000000u;
        }
    }
    return std::make_unique<Bitmap>(pixels);
}

}  // namespace platform
