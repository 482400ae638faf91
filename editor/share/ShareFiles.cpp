/*
 * Keeps the address book and the peers' file lists in profile files as keys numbered from 1, with
 * a Total key that says how far to read. A peer's address and name share one number in two
 * sections; a file list has a section named after its encoded peer. Texts are encoded on writing
 * and decoded on reading, and a missing key reads as empty text.
 */
#include "editor/share/ShareFiles.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>

#include "platform/profile/Profile.h"

namespace editor::share {
namespace {

constexpr const char* kBookSection = "IPLIST";
constexpr const char* kNameSection = "NAME";
constexpr const char* kTotal = "Total";

// Covers what could be taken for profile syntax or trimmed as blanks, and '%' itself so that
// decoding is unambiguous: "a b%" is stored as "a%20b%25". Bytes from 0x80 up pass unchanged, so
// UTF-8 names stay readable.
bool NeedsEscape(unsigned char c) {
    return c <= 0x20 || c == 0x7F || c == '%' || c == '"' || c == '\'' || c == '=' || c == ';' || c == '[' ||
           c == ']';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Cut(std::string text, std::size_t length) {
    if (text.size() > length) text.resize(length);
    return text;
}

// One section's keys and values, read once (a long list would otherwise
// read the file once per key).
std::map<std::string, std::string> SectionOf(const char* section, const std::string& path) {
    std::map<std::string, std::string> values;
    // emplace keeps the first value when a key occurs twice.
    for (auto& [key, value] : platform::GetPrivateProfileSection(section, path)) values.emplace(key, value);
    return values;
}

int TotalOf(const std::map<std::string, std::string>& section) {
    const auto it = section.find(kTotal);
    if (it == section.end()) return 0;
    // Text that is not a number counts as 0, and the upper bound keeps a damaged Total from
    // driving a huge loop.
    return std::clamp(std::atoi(it->second.c_str()), 0, kMaxRows);
}

std::string ValueOf(const std::map<std::string, std::string>& section, int number) {
    const auto it = section.find(std::to_string(number));
    return it == section.end() ? std::string() : DecodeProfileText(it->second);
}

bool Write(const std::string& section, const std::string& key, const std::string& value, const std::string& path) {
    return platform::WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), path);
}

}  // namespace

std::string EncodeProfileText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte)) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

std::string DecodeProfileText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both hex digits must be present: "%41" becomes "A", while "%4" or "%zz" is copied as it
        // stands.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits at the last colon, so a name may contain colons: "a:b.jpg:120" gives "a:b.jpg" and "120".
// Without a colon the whole text becomes the size.
FileEntry SplitFileEntry(std::string_view value) {
    const std::size_t colon = value.rfind(':');
    if (colon == std::string_view::npos) return FileEntry{{}, std::string(value)};
    return FileEntry{std::string(value.substr(0, colon)), std::string(value.substr(colon + 1))};
}

std::vector<PeerEntry> ReadAddressBook(const std::string& path) {
    const auto addresses = SectionOf(kBookSection, path);
    const auto names = SectionOf(kNameSection, path);
    std::vector<PeerEntry> book;
    const int total = TotalOf(addresses);
    for (int k = 1; k <= total; ++k)
        book.push_back(PeerEntry{Cut(ValueOf(addresses, k), kBookAddressLength), Cut(ValueOf(names, k), kBookNameLength)});
    return book;
}

bool AppendAddressBookEntry(const std::string& path, const PeerEntry& entry) {
    const int total = platform::GetPrivateProfileInt(kBookSection, kTotal, 0, path);
    // Guards the + 1 below against overflow; a negative Total is treated as 0.
    if (total >= INT_MAX) return false;
    const std::string number = std::to_string(std::max(total, 0) + 1);
    return Write(kBookSection, kTotal, number, path) &&
           Write(kBookSection, number, EncodeProfileText(entry.address), path) &&
           Write(kNameSection, number, EncodeProfileText(entry.name), path);
}

std::vector<FileEntry> ReadFileTable(const std::string& path, const std::string& peer) {
    const auto section = SectionOf(EncodeProfileText(peer).c_str(), path);
    std::vector<FileEntry> files;
    const int total = TotalOf(section);
    for (int k = 1; k <= total; ++k) files.push_back(SplitFileEntry(Cut(ValueOf(section, k), kTableValueLength)));
    return files;
}

// Total is written after the entry and set to its number, not to the highest one: saving entry 1
// of a new listing hides older entries 2 and up from ReadFileTable.
bool WriteFileTableEntry(const std::string& path, const std::string& peer, int number, const FileEntry& file) {
    const std::string section = EncodeProfileText(peer);
    const std::string key = std::to_string(number);
    return Write(section, key, EncodeProfileText(file.name + ":" + file.size), path) && Write(section, kTotal, key, path);
}

}  // namespace editor::share
