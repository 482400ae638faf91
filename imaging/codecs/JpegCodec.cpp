#include "JpegCodec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <new>

#include "Reduce.h"
#include "imaging/ErrorCodes.h"

namespace imaging::codecs {
namespace {

struct TjDestroyer {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDestroyer>;

struct TjFreer {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

// The smallest scaled size the decoder offers that is at least
// wanted width x wanted height.
FitSize SmallestCoveringScale(int width, int height, int wantedWidth, int wantedHeight) {
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    FitSize best{width, height};
    for (int i = 0; factors != nullptr && i < count; ++i) {
        const int w = TJSCALED(width, factors[i]);
        const int h = TJSCALED(height, factors[i]);
        if (w >= wantedWidth && h >= wantedHeight && w < best.width) best = FitSize{w, h};
    }
    return best;
}

}  // namespace

int DecodeJpeg(std::span<const std::uint8_t> file, const DecodeOptions& options, Pixels& out) {
    return DecodeJpegScaled(file, 0, 0, options, out);
}

int DecodeJpegScaled(std::span<const std::uint8_t> file, int boxWidth, int boxHeight, const DecodeOptions& options,
                     Pixels& out) {
    if (options.bitsPerPixel != 0 && options.bitsPerPixel != 24) return kErrorInvalidParameter;
    if (file.size() < 3 || file[0] != 0xFF || file[1] != 0xD8 || file[2] != 0xFF) return kErrorFormat;
    if (file.size() > 0xFFFFFFFFu) return kErrorTooLarge;  // TurboJPEG takes an unsigned long size
    TjHandle handle(tjInitDecompress());
    if (!handle) return kErrorNoMemory;
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    const auto size = static_cast<unsigned long>(file.size());
    if (tjDecompressHeader3(handle.get(), file.data(), size, &width, &height, &subsampling, &colourspace) != 0)
        return kErrorCorrupt;
    if (const int r = CheckSize(width, height, options); r != kSuccess) return r;
    if (colourspace == TJCS_CMYK || colourspace == TJCS_YCCK) return kErrorUnsupported;
    const bool grey = colourspace == TJCS_GRAY && options.bitsPerPixel == 0;
    if (boxWidth > 0 && boxHeight > 0) {
        const FitSize fitted = FitInto(width, height, boxWidth, boxHeight);
        const auto [scaledWidth, scaledHeight] = SmallestCoveringScale(width, height, fitted.width, fitted.height);
        width = scaledWidth;
        height = scaledHeight;
    }

    Pixels pixels;
    if (const int r = AllocateUnset(width, height, grey ? 8 : 24, options, pixels); r != kSuccess) return r;
    // Warnings (data cut short, damaged entropy data) stop the decode; the
    // scan limit stops progressive files built to take minutes to decode.
    const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    if (tjDecompress2(handle.get(), file.data(), size, pixels.data.data(), width, pixels.stride, height,
                      grey ? TJPF_GRAY : TJPF_BGR, flags) != 0)
        return kErrorCorrupt;
    out = std::move(pixels);
    return kSuccess;
}

int EncodeJpeg(const Pixels& pixels, int quality, std::vector<std::uint8_t>& file) {
    if (pixels.IsEmpty()) return kErrorNotAllocated;
    quality = std::clamp(quality, 1, 100);
    const bool grey = pixels.bitsPerPixel == 8;
    const int subsampling = grey ? TJSAMP_GRAY : quality >= 90 ? TJSAMP_444 : TJSAMP_420;
    TjHandle handle(tjInitCompress());
    if (!handle) return kErrorNoMemory;
    // TurboJPEG allocates its worst-case buffer itself, untouched beyond what
    // the compressed data fills; a zeroed buffer of that size (about the size
    // of the picture) cost more than the compression.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int compressed = tjCompress2(handle.get(), pixels.data.data(), pixels.width, pixels.stride, pixels.height,
                                       grey ? TJPF_GRAY : TJPF_BGR, &buffer, &size, subsampling, quality, 0);
    const std::unique_ptr<unsigned char, TjFreer> owned(buffer);
    if (compressed != 0 || buffer == nullptr) return kErrorFileWrite;
    std::vector<std::uint8_t> bytes;
    try {
        bytes.assign(buffer, buffer + size);
    } catch (const std::bad_alloc&) {
        return kErrorNoMemory;
    }
    file = std::move(bytes);
    return kSuccess;
}

int JpegQualityForFactor(int factor) { return std::clamp(101 - factor / 2, 1, 100); }

}  // namespace imaging::codecs
