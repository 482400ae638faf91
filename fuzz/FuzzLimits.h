#pragma once
// What the fuzz targets let a decoder allocate: far below the library's own
// limit, so a run finds faults instead of spending its time on huge pictures.
#include "imaging/codecs/DecodeOptions.h"

namespace fuzz {

inline constexpr imaging::codecs::DecodeOptions kOwnDepth{0, std::int64_t{1} << 22};
inline constexpr imaging::codecs::DecodeOptions kColour{24, std::int64_t{1} << 22};

}  // namespace fuzz
