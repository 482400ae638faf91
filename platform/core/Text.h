#pragma once
// Characters of UTF-8 text one code point at a time: decoding and the
// lower-case form CharLowerBuff gives. Pure functions; any thread.
#include <cstddef>
#include <string_view>

namespace platform {

// The code point the UTF-8 text starts with, and in `length` the bytes it
// takes. A broken, overlong or truncated sequence, a surrogate or a value
// past U+10FFFF gives 0 with length 0, as does empty text.
char32_t DecodeUtf8(std::string_view text, std::size_t& length);

// The code point's lower-case form (Unicode's simple one-to-one mapping);
// characters without one, and values that are no code point, come back as
// they are.
char32_t CharLower(char32_t c);

}  // namespace platform
