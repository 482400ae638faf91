#include "platform/profile/IniFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : m_fd(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    // Closes now and reports whether the close succeeded (a write error can show up only here).
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    void Reset(int fd = -1) {
        Close();
        m_fd = fd;
    }

private:
    int m_fd;
};

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes each missing folder of `folder`, private to the user.
bool MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

// The file an update really replaces: the target of a symbolic link, so the
// link stays a link.
std::string ResolveLink(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes a new file beside `path` and renames it over `path`.
bool ReplaceFile(const std::string& path, int folderFd, const std::string& contents,
                 std::optional<mode_t> keepMode) {
    static std::atomic<unsigned> counter{0};
    std::string temp;
    UniqueFd out;
    for (int attempt = 0; attempt < 100 && !out.Valid(); ++attempt) {
        temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        out.Reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!out.Valid() && errno != EEXIST) return false;
    }
    if (!out.Valid()) return false;
    bool ok = WriteAll(out.Get(), contents);
    if (ok && keepMode) ok = ::fchmod(out.Get(), *keepMode & 07777) == 0;
    ok = ok && ::fsync(out.Get()) == 0;
    ok = out.Close() && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    ::fsync(folderFd);  // makes the rename itself durable; the new file is complete either way
    return true;
}

}  // namespace

std::optional<IniDocument> ReadIniFile(const std::string& path) {
    UniqueFd in(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.Valid()) {
        if (errno == ENOENT || errno == ENOTDIR) return IniDocument();
        return std::nullopt;
    }
    std::string contents;
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(in.Get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        contents.append(chunk, static_cast<std::size_t>(n));
    }
    return IniDocument(contents);
}

bool UpdateIniFile(const std::string& path, const std::function<void(IniDocument&)>& edit, MissingFolders folders) {
    if (path.empty()) return false;
    const std::string target = ResolveLink(path);
    const std::string folder = FolderOf(target);
    if (folders == MissingFolders::Create && !MakeFolders(folder)) return false;

    UniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.Valid()) return false;
    while (::flock(folderFd.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) return false;
    }

    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return false;
    std::optional<IniDocument> document = ReadIniFile(target);
    if (!document) return false;
    const std::string before = document->Text();
    edit(*document);
    const std::string after = document->Text();
    if (after == before) return true;
    return ReplaceFile(target, folderFd.Get(), after,
                       exists ? std::optional<mode_t>(st.st_mode) : std::nullopt);
}

}  // namespace platform
