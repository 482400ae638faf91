#pragma once
// Folder listings in the order the programs' original file system handed
// names out: sorted without regard to case (ASCII letters folded), then by
// bytes, so trees, grids and numbering are the same on every run and every
// file system. And names looked up without regard to case, where the
// programs rely on file names ignoring case ("CCTV" naming the Cctv folder).
// Plain functions, any thread.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FolderEntry {
    std::string name;       // the name alone, never "." or ".."
    bool isFolder = false;  // a folder, or a link to one
};

// True when a sorts before b: compared with ASCII letters folded to upper
// case, then, for names equal that way, by their bytes.
bool FolderNameLess(std::string_view a, std::string_view b);

// The entries of folder in FolderNameLess order; empty when the folder
// cannot be read. Entries that vanish while they are listed are left out.
std::vector<FolderEntry> ListFolder(const std::string& folder);

// path with each part that does not exist as spelled replaced by the first
// entry (in FolderNameLess order) of its folder that matches it without
// regard to ASCII case. A part that matches nothing is kept as spelled (the
// result then names nothing), so an exact name always wins.
std::string ResolvePathNoCase(const std::string& path);

}  // namespace platform
