#include "PngText.h"

#include <png.h>
#include <zlib.h>

#include <cstring>

#include "imaging/ErrorCodes.h"

namespace imaging::thumbnails {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4;  // signature, then the IHDR chunk

std::uint32_t ReadBigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendChunk(std::vector<std::uint8_t>& out, const char type[4], const std::string& data) {
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const auto crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    AppendBigEndian(out, static_cast<std::uint32_t>(crc));
}

bool ValidKeyword(const std::string& keyword) {
    if (keyword.empty() || keyword.size() > 79) return false;
    for (const char c : keyword) {
        if (c < 32 || c > 126) return false;
    }
    return true;
}

// png_image_free on every way out.
struct PngImage {
    png_image image{};
    PngImage() {
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

}  // namespace

int EncodePngWithText(const Pixels& pixels, const std::map<std::string, std::string>& text,
                      std::vector<std::uint8_t>& file) {
    if (pixels.IsEmpty()) return kErrorNotAllocated;
    for (const auto& [keyword, value] : text) {
        if (!ValidKeyword(keyword) || value.find('\0') != std::string::npos) return kErrorInvalidParameter;
    }
    PngImage png;
    png.image.width = static_cast<png_uint_32>(pixels.width);
    png.image.height = static_cast<png_uint_32>(pixels.height);
    png.image.format = pixels.bitsPerPixel == 8 ? PNG_FORMAT_GRAY : PNG_FORMAT_BGR;
    // One compression into a buffer of the largest size it can take (asking
    // for the size first would compress twice).
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png.image);
    std::vector<std::uint8_t> plain(size);
    if (!png_image_write_to_memory(&png.image, plain.data(), &size, 0, pixels.data.data(), pixels.stride, nullptr) ||
        size < kHeaderEnd)
        return kErrorFileWrite;
    plain.resize(size);

    std::vector<std::uint8_t> out(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(kHeaderEnd));
    for (const auto& [keyword, value] : text) AppendChunk(out, "tEXt", keyword + std::string(1, '\0') + value);
    out.insert(out.end(), plain.begin() + static_cast<std::ptrdiff_t>(kHeaderEnd), plain.end());
    file = std::move(out);
    return kSuccess;
}

std::map<std::string, std::string> ReadPngText(std::span<const std::uint8_t> file) {
    std::map<std::string, std::string> text;
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) return text;
    std::size_t at = 8;
    while (file.size() - at >= 12) {
        const std::uint32_t length = ReadBigEndian(file.data() + at);
        if (length > file.size() - at - 12) break;
        const char* type = reinterpret_cast<const char*>(file.data() + at + 4);
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) break;
        if (std::memcmp(type, "tEXt", 4) == 0) {
            const std::string data(reinterpret_cast<const char*>(file.data() + at + 8), length);
            const std::size_t nul = data.find('\0');
            if (nul != std::string::npos && nul > 0) text.emplace(data.substr(0, nul), data.substr(nul + 1));
        }
        at += 12 + std::size_t{length};
    }
    return text;
}

}  // namespace imaging::thumbnails
