#pragma once
// The filter list of a file dialog, in the MFC form
// "JPEG (*.jpg)|*.jpg|Movies|*.avi;*.mpg||".
#include <string>
#include <vector>

namespace platform {

struct FileFilter {
    std::string description;            // as the user sees it
    std::vector<std::string> patterns;  // "*.jpg", "*.*", ...
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// Splits an MFC filter string into its filters. Entries alternate description
// and pattern list, separated by '|'; the list ends at the first empty
// description or pattern ("||"), or at the end of the string. Patterns are
// separated by ';' and trimmed of blanks; empty ones are dropped. A description
// without a pattern list, or a pattern list with no pattern in it, ends the list
// there. Never fails: text without '|' gives no filters.
std::vector<FileFilter> ParseFileFilter(const std::string& mfcFilter);

// The filter as a Qt name filter: "description (p1 p2)". "*.*" becomes "*",
// since on Windows it matches every name, with or without a dot.
std::string ToQtNameFilter(const FileFilter& filter);

}  // namespace platform
