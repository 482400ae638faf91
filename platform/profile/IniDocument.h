#pragma once
// One INI file held as its lines, so that an edit touches only the lines it
// must: comments, blank lines, lines we do not understand, line ends and the
// order of sections are written back exactly as they were read.
//
// Reading rules (those of the Windows profile functions):
//  - "[name]" starts a section; text after the closing bracket is ignored.
//  - "key=value" is an entry; key and value lose surrounding blanks and tabs,
//    and a value wholly inside matching double or single quotes loses them.
//  - A line starting with ';' is a comment; any other line is kept but unread.
//    Entries before the first section belong to no section and are not read.
//  - Section names and keys match without regard to ASCII case; other bytes
//    (UTF-8 text) must match exactly and are passed through unchanged.
//  - A section that appears more than once reads as one section; when a key
//    appears more than once, the first occurrence wins.
//  - A UTF-8 byte-order mark at the start of the file is kept and skipped.
//
// Pure in-memory code: no file access, no locking. A document is a value;
// use one from one thread at a time.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class IniDocument {
public:
    IniDocument() = default;
    // Splits the text into lines. Accepts any bytes; never fails.
    explicit IniDocument(std::string_view text);

    // The document as file contents.
    std::string Text() const;

    // The value as the profile functions return it (trimmed, unquoted), or
    // nullopt when the section or the key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // Section names in file order, each once, spelled as first written.
    std::vector<std::string> SectionNames() const;
    // The section's keys in file order, each once; empty when it is missing.
    std::vector<std::string> Keys(std::string_view section) const;
    // The section's (key, value) pairs in file order, values as Value() gives them.
    std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;
    bool HasSection(std::string_view section) const;

    // Rewrites the first line holding the key as "key=value" (keeping the
    // key's spelling); otherwise adds the line at the end of the section's
    // entries, or appends a new section at the end of the document. Any other
    // line holding the same key stays, as Windows leaves it. The caller checks
    // names and value with IsValidSection/IsValidKey/IsValidValue first.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line holding the key in the section, so that no later
    // duplicate shows through.
    void DeleteKey(std::string_view section, std::string_view key);
    // Removes every copy of the section: its heading and all lines up to the
    // next heading.
    void DeleteSection(std::string_view section);
    // Appends an empty section unless one of that name exists.
    void AddSection(std::string_view section);

    // Whether the text can be written so that it reads back as itself: no line
    // breaks, and nothing that would change how the line is read.
    static bool IsValidSection(std::string_view section);
    static bool IsValidKey(std::string_view key);
    static bool IsValidValue(std::string_view value);

private:
    enum class Kind { Other, Section, Entry };
    struct Line {
        std::string text;  // without its line end
        std::string eol;   // "\n", "\r\n" or "" for a last line without one
        Kind kind = Kind::Other;
        std::string name;   // section name or key, trimmed
        std::string value;  // entry value, trimmed and unquoted
    };

    static Line Parse(std::string text, std::string eol, bool firstLine);
    std::string NewLineEnd() const;
    void EndLastLine();
    // Index of the line after which a new entry of the section goes.
    std::optional<std::size_t> InsertionPoint(std::string_view section) const;

    std::vector<Line> m_lines;
};

}  // namespace platform
