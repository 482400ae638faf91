#include "mail/MimeEncoding.h"

#include <algorithm>
#include <cstdint>

namespace mail {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Bytes per encoded word: "=?UTF-8?B?" + 52 + "?=" = 64 characters, so a
// line with a header name before its first word stays within 76.
constexpr std::size_t kWordBytes = 39;
// Plain header text longer than this is encoded, so that it folds.
constexpr std::size_t kPlainLimit = 70;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Characters that may stand unescaped in an RFC 2231 value (attribute-char).
bool IsAttributeChar(unsigned char c) {
    if (c <= 0x20 || c >= 0x7F) return false;
    switch (c) {
    case '*': case '\'': case '%': case '(': case ')': case '<': case '>': case '@': case ',': case ';':
    case ':': case '\\': case '"': case '/': case '[': case ']': case '?': case '=':
        return false;
    default:
        return true;
    }
}

}  // namespace

std::string Base64(std::string_view bytes, std::size_t lineLength) {
    std::string out;
    out.reserve(bytes.size() / 3 * 4 + bytes.size() / 57 + 8);
    std::size_t column = 0;
    auto put = [&](char c) {
        out.push_back(c);
        if (lineLength != 0 && ++column == lineLength) {
            out.push_back('\n');
            column = 0;
        }
    };
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                                static_cast<unsigned char>(bytes[i + 2]);
        put(kAlphabet[v >> 18 & 63]);
        put(kAlphabet[v >> 12 & 63]);
        put(kAlphabet[v >> 6 & 63]);
        put(kAlphabet[v & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        put(kAlphabet[v >> 18 & 63]);
        put(kAlphabet[v >> 12 & 63]);
        put(rest == 2 ? kAlphabet[v >> 6 & 63] : '=');
        put('=');
    }
    if (lineLength != 0 && column != 0) out.push_back('\n');
    return out;
}

bool IsPlainAscii(std::string_view text) {
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    }
    return out;
}

std::string EncodeHeaderText(std::string_view utf8) {
    const std::string text = OneLine(utf8);
    // "=?" in plain text would read as the start of an encoded word.
    if (text.size() <= kPlainLimit && IsPlainAscii(text) && text.find("=?") == std::string::npos) return text;
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.size(), start + kWordBytes);
        while (end > start + 1 && end < text.size() && IsContinuation(static_cast<unsigned char>(text[end]))) --end;
        if (!out.empty()) out += "\n ";
        out += "=?UTF-8?B?" + Base64(std::string_view(text).substr(start, end - start), 0) + "?=";
        start = end;
    }
    return out;
}

std::string NameParameter(std::string_view key, std::string_view name) {
    const std::string clean = OneLine(name);
    if (IsPlainAscii(clean) && clean.find_first_of("\"\\") == std::string::npos)
        return "; " + std::string(key) + "=\"" + clean + "\"";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string value = "UTF-8''";
    for (const char c : clean) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsAttributeChar(byte)) {
            value.push_back(c);
        } else {
            value.push_back('%');
            value.push_back(kHex[byte >> 4]);
            value.push_back(kHex[byte & 15]);
        }
    }
    return "; " + std::string(key) + "*=" + value;
}

}  // namespace mail
