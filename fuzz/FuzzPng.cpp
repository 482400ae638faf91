// PNG decoding of arbitrary bytes, at the file's own depth and at 24 bits.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzLimits.h"
#include "imaging/codecs/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    imaging::Pixels pixels;
    const auto& options = size % 2 == 0 ? fuzz::kOwnDepth : fuzz::kColour;
    imaging::codecs::DecodePng(std::span(data, size), options, pixels);
    return 0;
}
