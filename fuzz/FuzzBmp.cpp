// BMP decoding of arbitrary bytes; whatever decodes must also survive being
// written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzLimits.h"
#include "imaging/ErrorCodes.h"
#include "imaging/codecs/BmpCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace imaging;
    Pixels pixels;
    if (codecs::DecodeBmp(std::span(data, size), fuzz::kOwnDepth, pixels) != kSuccess) return 0;
    std::vector<std::uint8_t> file;
    if (codecs::EncodeBmp(pixels, pixels.bitsPerPixel, file) != kSuccess) __builtin_trap();
    Pixels again;
    if (codecs::DecodeBmp(file, fuzz::kOwnDepth, again) != kSuccess || again.data != pixels.data) __builtin_trap();
    return 0;
}
