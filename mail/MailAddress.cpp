#include "mail/MailAddress.h"

#include "mail/MimeEncoding.h"

namespace mail {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool IsLocalChar(char c) {
    if (c <= 0x20 || c >= 0x7F) return false;
    switch (c) {
    case '<': case '>': case '(': case ')': case '[': case ']': case '\\': case ',': case ';': case ':': case '"':
    case '@':
        return false;
    default:
        return true;
    }
}

bool IsDomainChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool HasControl(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// Splits at "," and ";" outside double quotes.
std::vector<std::string_view> SplitRecipients(std::string_view text) {
    std::vector<std::string_view> parts;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && quoted) {
            ++i;
        } else if (text[i] == '"') {
            quoted = !quoted;
        } else if (!quoted && (text[i] == ',' || text[i] == ';')) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The display name as typed, without surrounding quotes and escapes.
std::string Unquote(std::string_view name) {
    if (name.size() < 2 || name.front() != '"' || name.back() != '"') return std::string(name);
    std::string out;
    for (std::size_t i = 1; i + 1 < name.size(); ++i) {
        if (name[i] == '\\' && i + 2 < name.size()) ++i;
        out.push_back(name[i]);
    }
    return out;
}

std::optional<MailAddress> ParseOne(std::string_view part) {
    const std::size_t open = part.rfind('<');
    if (open == std::string_view::npos) {
        if (!IsPlainAddress(part)) return std::nullopt;
        return MailAddress{{}, std::string(part)};
    }
    const std::size_t close = part.find('>', open);
    if (close == std::string_view::npos || !Trim(part.substr(close + 1)).empty()) return std::nullopt;
    const std::string_view address = part.substr(open + 1, close - open - 1);
    if (!IsPlainAddress(address)) return std::nullopt;
    return MailAddress{Unquote(Trim(part.substr(0, open))), std::string(address)};
}

}  // namespace

std::string MailAddress::Formatted() const {
    if (name.empty()) return address;
    if (!IsPlainAscii(name)) return EncodeHeaderText(name) + " <" + address + ">";
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"' || c == '\\') quoted.push_back('\\');
        quoted.push_back(c);
    }
    return quoted + "\" <" + address + ">";
}

bool IsPlainAddress(std::string_view address) {
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= address.size()) return false;
    const std::string_view local = address.substr(0, at), domain = address.substr(at + 1);
    if (local.front() == '-' || domain.front() == '-' || domain.front() == '.' || domain.back() == '.') return false;
    for (const char c : local) {
        if (!IsLocalChar(c)) return false;
    }
    for (const char c : domain) {
        if (!IsDomainChar(c)) return false;
    }
    return true;
}

std::optional<std::vector<MailAddress>> ParseRecipients(std::string_view text) {
    if (HasControl(text)) return std::nullopt;
    std::vector<MailAddress> recipients;
    for (const std::string_view raw : SplitRecipients(text)) {
        const std::string_view part = Trim(raw);
        if (part.empty()) continue;
        std::optional<MailAddress> one = ParseOne(part);
        if (!one) return std::nullopt;
        recipients.push_back(std::move(*one));
    }
    return recipients;
}

}  // namespace mail
