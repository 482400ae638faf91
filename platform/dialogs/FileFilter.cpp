#include "FileFilter.h"

#include <string_view>

namespace platform {
namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<FileFilter> ParseFileFilter(const std::string& mfcFilter) {
    std::vector<FileFilter> filters;
    if (mfcFilter.find('|') == std::string::npos) return filters;
    const auto parts = Split(mfcFilter, '|');
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() || parts[i + 1].empty()) break;
        FileFilter filter{std::string(parts[i]), {}};
        for (const auto pattern : Split(parts[i + 1], ';')) {
            const auto trimmed = Trim(pattern);
            if (!trimmed.empty()) filter.patterns.emplace_back(trimmed);
        }
        if (filter.patterns.empty()) break;
        filters.push_back(std::move(filter));
    }
    return filters;
}

std::string ToQtNameFilter(const FileFilter& filter) {
    std::string patterns;
    for (const auto& pattern : filter.patterns) {
        if (!patterns.empty()) patterns += ' ';
        patterns += pattern == "*.*" ? "*" : pattern;
    }
    return filter.description + " (" + patterns + ")";
}

}  // namespace platform
