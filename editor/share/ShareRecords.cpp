/*
 * Moves text in and out of the fixed-width byte fields of the share records and checks the values
 * found there. TextOf undoes AppendField: the zeros that pad a short text end it again on reading,
 * and a full field needs no terminator. The functions share no state and do not call each other.
 */
#include "editor/share/ShareRecords.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace editor::share {

std::string TextOf(const std::uint8_t* data, std::size_t size, std::size_t keep) {
    if (!data) return {};
    const std::size_t limit = std::min(size, keep);
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(data, 0, limit));
    return std::string(reinterpret_cast<const char*>(data), end ? static_cast<std::size_t>(end - data) : limit);
}

void AppendField(std::vector<std::uint8_t>& out, std::string_view text, std::size_t width) {
    const std::size_t used = std::min(text.size(), width);
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(used));
    out.insert(out.end(), width - used, 0);
}

bool IsDottedIPv4(std::string_view text) {
    if (text.empty() || text.size() > kTextField) return false;
    const std::string copy(text);  // inet_pton reads a terminated string
    in_addr address{};
    // glibc takes exactly four decimal parts, each 0-255, without leading zeros.
    return ::inet_pton(AF_INET, copy.c_str(), &address) == 1;
}

bool LeadingNumber(std::string_view text, std::int64_t& value) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // The test comes before the multiplication, so n never overflows. With n =
        // 922337203685477580, digit 7 gives exactly kMax, while digit 8 lowers the bound to
        // 922337203685477579 and n becomes kMax.
        n = n > (kMax - digit) / 10 ? kMax : n * 10 + digit;
    }
    value = negative ? -n : n;
    return true;
}

}  // namespace editor::share
