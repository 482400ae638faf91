#include "platform/profile/IniDocument.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    a = Trim(a);
    b = Trim(b);
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

std::string Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return std::string(v);
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

IniDocument::IniDocument(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        std::string_view line =
            text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        std::string eol;
        if (newline != std::string_view::npos) {
            eol = "\n";
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
                eol = "\r\n";
            }
        }
        m_lines.push_back(Parse(std::string(line), std::move(eol), m_lines.empty()));
        start = newline == std::string_view::npos ? text.size() : newline + 1;
    }
}

IniDocument::Line IniDocument::Parse(std::string text, std::string eol, bool firstLine) {
    Line line{std::move(text), std::move(eol), Kind::Other, {}, {}};
    std::string_view body = line.text;
    if (firstLine && body.starts_with(kByteOrderMark)) body.remove_prefix(kByteOrderMark.size());
    body = Trim(body);
    if (body.starts_with('[')) {
        body.remove_prefix(1);
        line.kind = Kind::Section;
        line.name = std::string(Trim(body.substr(0, body.find(']'))));
    } else if (!body.empty() && body.front() != ';') {
        const std::size_t equals = body.find('=');
        if (equals != std::string_view::npos && !Trim(body.substr(0, equals)).empty()) {
            line.kind = Kind::Entry;
            line.name = std::string(Trim(body.substr(0, equals)));
            line.value = Unquote(Trim(body.substr(equals + 1)));
        }
    }
    return line;
}

std::string IniDocument::Text() const {
    std::string out;
    for (const Line& line : m_lines) {
        out += line.text;
        out += line.eol;
    }
    return out;
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const {
    bool inSection = false;
    for (const Line& line : m_lines) {
        if (line.kind == Kind::Section) {
            inSection = SameName(line.name, section);
        } else if (inSection && line.kind == Kind::Entry && SameName(line.name, key)) {
            return line.value;
        }
    }
    return std::nullopt;
}

std::vector<std::string> IniDocument::SectionNames() const {
    std::vector<std::string> names;
    for (const Line& line : m_lines) {
        if (line.kind != Kind::Section) continue;
        if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, line.name); })) {
            names.push_back(line.name);
        }
    }
    return names;
}

std::vector<std::pair<std::string, std::string>> IniDocument::Entries(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> entries;
    bool inSection = false;
    for (const Line& line : m_lines) {
        if (line.kind == Kind::Section) {
            inSection = SameName(line.name, section);
        } else if (inSection && line.kind == Kind::Entry &&
                   std::none_of(entries.begin(), entries.end(),
                                [&](const auto& e) { return SameName(e.first, line.name); })) {
            entries.emplace_back(line.name, line.value);
        }
    }
    return entries;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    for (auto& entry : Entries(section)) keys.push_back(std::move(entry.first));
    return keys;
}

bool IniDocument::HasSection(std::string_view section) const {
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](const Line& l) { return l.kind == Kind::Section && SameName(l.name, section); });
}

std::string IniDocument::NewLineEnd() const {
    for (const Line& line : m_lines) {
        if (!line.eol.empty()) return line.eol;
    }
    return "\n";
}

void IniDocument::EndLastLine() {
    if (!m_lines.empty() && m_lines.back().eol.empty()) m_lines.back().eol = NewLineEnd();
}

std::optional<std::size_t> IniDocument::InsertionPoint(std::string_view section) const {
    std::optional<std::size_t> point;
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == Kind::Section) {
            if (point && inSection) return point;  // end of the first copy of the section
            inSection = SameName(line.name, section);
            if (inSection) point = i;
        } else if (inSection && line.kind == Kind::Entry) {
            point = i;
        }
    }
    return point;
}

void IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    bool inSection = false;
    for (Line& line : m_lines) {
        if (line.kind == Kind::Section) {
            inSection = SameName(line.name, section);
        } else if (inSection && line.kind == Kind::Entry && SameName(line.name, key)) {
            line = Parse(line.name + "=" + std::string(value), line.eol, false);
            return;
        }
    }
    const std::string entryText = std::string(Trim(key)) + "=" + std::string(value);
    if (const auto point = InsertionPoint(section)) {
        const std::size_t at = *point + 1;
        // The line we insert after may be the last one and lack a line end.
        if (m_lines[*point].eol.empty()) m_lines[*point].eol = NewLineEnd();
        std::string eol = NewLineEnd();
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), Parse(entryText, std::move(eol), false));
        return;
    }
    AddSection(section);
    m_lines.push_back(Parse(entryText, NewLineEnd(), false));
}

void IniDocument::AddSection(std::string_view section) {
    if (HasSection(section)) return;
    EndLastLine();
    m_lines.push_back(Parse("[" + std::string(Trim(section)) + "]", NewLineEnd(), m_lines.empty()));
}

void IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    std::vector<Line> kept;
    bool inSection = false;
    for (Line& line : m_lines) {
        if (line.kind == Kind::Section) inSection = SameName(line.name, section);
        if (!(inSection && line.kind == Kind::Entry && SameName(line.name, key))) kept.push_back(std::move(line));
    }
    m_lines = std::move(kept);
}

void IniDocument::DeleteSection(std::string_view section) {
    std::vector<Line> kept;
    bool inSection = false;
    for (Line& line : m_lines) {
        if (line.kind == Kind::Section) inSection = SameName(line.name, section);
        if (!inSection) kept.push_back(std::move(line));
    }
    m_lines = std::move(kept);
}

bool IniDocument::IsValidSection(std::string_view section) {
    return !Trim(section).empty() && !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

bool IniDocument::IsValidKey(std::string_view key) {
    const std::string_view k = Trim(key);
    return !k.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos && k.front() != '[' &&
           k.front() != ';';
}

bool IniDocument::IsValidValue(std::string_view value) { return !HasLineBreak(value); }

}  // namespace platform
