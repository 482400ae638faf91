#pragma once
// The share page's two INI files in the data folder: the address book
// (IPEntry.ini: [IPLIST] Total and the addresses by number, [NAME] the
// names by the same numbers) and the file table (IPTable.ini: one section
// per peer address with Total and "name:size" values by number).
//
// Names, addresses and file names come from other computers. Every text is
// written with the bytes that could break an INI line or change how it reads
// back (controls, blanks, quotes, '%', '=', ';', '[' and ']') as %XX, and
// decoded when read, so the files always stay well formed and a text reads
// back as it was meant; plain addresses and names are written unchanged.
#include <string>
#include <string_view>
#include <vector>

namespace editor::share {

struct PeerEntry {
    std::string address;
    std::string name;
};

struct FileEntry {
    std::string name;
    std::string size;
};

// Longest texts the page keeps from the files.
inline constexpr std::size_t kBookAddressLength = 15;
inline constexpr std::size_t kBookNameLength = 63;
inline constexpr std::size_t kTableValueLength = 259;
// Rows read at most from one list, whatever its Total says.
inline constexpr int kMaxRows = 10000;

std::string EncodeProfileText(std::string_view text);
std::string DecodeProfileText(std::string_view text);
// "name:size" split at its last colon (file names may hold colons; sizes
// never do); without a colon the whole value is the size.
FileEntry SplitFileEntry(std::string_view value);

// The entries 1 .. Total in order (missing keys read as empty texts).
std::vector<PeerEntry> ReadAddressBook(const std::string& path);
// Appends the entry under the number Total + 1 and raises Total.
bool AppendAddressBookEntry(const std::string& path, const PeerEntry& entry);
// The peer's list 1 .. Total; empty when the peer has no section.
std::vector<FileEntry> ReadFileTable(const std::string& path, const std::string& peer);
// Writes the file under number (from 1) and sets Total to that number.
bool WriteFileTableEntry(const std::string& path, const std::string& peer, int number, const FileEntry& file);

}  // namespace editor::share
