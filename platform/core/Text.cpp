#include "Text.h"

#include <QChar>

namespace platform {

char32_t DecodeUtf8(std::string_view text, std::size_t& length) {
    length = 0;
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t size = 0;
    char32_t value = 0;
    char32_t smallest = 0;  // below this the sequence is overlong
    if (lead < 0x80) {
        length = 1;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        size = 2, value = lead & 0x1Fu, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        size = 3, value = lead & 0x0Fu, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        size = 4, value = lead & 0x07u, smallest = 0x10000;
    } else {
        return 0;  // a continuation byte or 0xF8..0xFF cannot start a character
    }
    if (text.size() < size) return 0;
    for (std::size_t i = 1; i < size; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3Fu);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    length = size;
    return value;
}

char32_t CharLower(char32_t c) {
    if (c > 0x10FFFF) return c;
    return QChar::toLower(c);
}

}  // namespace platform
