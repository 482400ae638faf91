#include "FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace platform {
namespace {

char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Fold(x) == Fold(y); });
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

bool FolderNameLess(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(Fold(a[i]));
        const auto y = static_cast<unsigned char>(Fold(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::vector<FolderEntry> ListFolder(const std::string& folder) {
    std::vector<FolderEntry> entries;
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir) return entries;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // stat, not d_type: a link to a folder is listed as the folder it
        // leads to, and some file systems leave d_type unknown.
        struct stat info {};
        if (::stat((folder + "/" + name).c_str(), &info) != 0 && ::lstat((folder + "/" + name).c_str(), &info) != 0)
            continue;
        entries.push_back(FolderEntry{name, S_ISDIR(info.st_mode)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return FolderNameLess(a.name, b.name); });
    return entries;
}

std::string ResolvePathNoCase(const std::string& path) {
    if (path.empty() || Exists(path)) return path;
    const auto join = [](const std::string& folder, const std::string& name) {
        return folder.empty() ? name : folder.back() == '/' ? folder + name : folder + "/" + name;
    };
    std::string resolved = path.front() == '/' ? "/" : "";
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(start, slash - start);
        start = slash + 1;
        if (part.empty()) continue;
        std::string chosen = part;
        if (!Exists(join(resolved, part))) {
            for (const FolderEntry& entry : ListFolder(resolved.empty() ? "." : resolved)) {
                if (EqualNoCase(entry.name, part)) {
                    chosen = entry.name;
                    break;
                }
            }
        }
        resolved = join(resolved, chosen);
    }
    return resolved;
}

}  // namespace platform
