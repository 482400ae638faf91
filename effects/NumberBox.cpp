/*
 * Converts between number box text and an int; parsing goes through long long and clamps in two
 * stages, so a long row of digits cannot overflow the result.
 */
#include "NumberBox.h"

#include <charconv>
#include <climits>
#include <cstdio>

int LeadingInteger(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return 0;
    text.remove_prefix(start);
    // from_chars takes a minus sign but no plus.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars would accept a minus left behind the removed plus, and "+-5" would give -5
        // instead of 0.
        if (!text.empty() && text.front() == '-') return 0;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves value at 0 here, so the sign has to be read from the text.
        return text.front() == '-' ? INT_MIN : INT_MAX;
    }
    if (error != std::errc()) return 0;
    (void)end;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string PositionText(int position) { return std::to_string(position); }

std::string RotationText(int position) {
    char text[32];
    std::snprintf(text, sizeof text, "%5.1f0", static_cast<double>(position));
    return text;
}
