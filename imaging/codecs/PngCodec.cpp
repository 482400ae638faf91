#include "PngCodec.h"

#include <png.h>

#include <cstring>

#include "imaging/ErrorCodes.h"

namespace imaging::codecs {
namespace {

// png_image_free on every way out.
class PngImage {
public:
    PngImage() {
        std::memset(&m_image, 0, sizeof m_image);
        m_image.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&m_image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    png_image* Get() { return &m_image; }

private:
    png_image m_image;
};

}  // namespace

int DecodePng(std::span<const std::uint8_t> file, const DecodeOptions& options, Pixels& out) {
    if (options.bitsPerPixel != 0 && options.bitsPerPixel != 24) return kErrorInvalidParameter;
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) return kErrorFormat;
    PngImage image;
    if (!png_image_begin_read_from_memory(image.Get(), file.data(), file.size())) return kErrorCorrupt;
    png_image* info = image.Get();
    if (const int r = CheckSize(info->width, info->height, options); r != kSuccess) return r;
    const bool grey = (info->format & PNG_FORMAT_FLAG_COLOR) == 0 && options.bitsPerPixel == 0;
    info->format = grey ? PNG_FORMAT_GRAY : PNG_FORMAT_BGR;

    Pixels pixels;
    if (const int r = Allocate(static_cast<int>(info->width), static_cast<int>(info->height), grey ? 8 : 24, pixels);
        r != kSuccess)
        return r;
    png_color white{255, 255, 255};
    if (!png_image_finish_read(info, &white, pixels.data.data(), pixels.stride, nullptr)) return kErrorCorrupt;
    out = std::move(pixels);
    return kSuccess;
}

}  // namespace imaging::codecs
