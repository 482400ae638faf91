#include "ThumbnailCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "PngText.h"
#include "imaging/ErrorCodes.h"
#include "imaging/codecs/PictureFile.h"
#include "imaging/codecs/PngCodec.h"

namespace imaging::thumbnails {
namespace {

constexpr const char* kUriKey = "Thumb::URI";
constexpr const char* kMTimeKey = "Thumb::MTime";
constexpr const char* kSizeKey = "Thumb::Size";

bool KeptAsIs(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::strchr("-_.~!$&'()*+,/:=@", c) != nullptr && c != '\0';
}

// Makes each missing folder of path with mode 0700.
bool MakeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool TextMatches(const std::map<std::string, std::string>& text, const std::string& uri, std::int64_t mtime,
                 std::int64_t size) {
    const auto uriAt = text.find(kUriKey);
    const auto timeAt = text.find(kMTimeKey);
    if (uriAt == text.end() || timeAt == text.end()) return false;
    if (uriAt->second != uri || timeAt->second != std::to_string(mtime)) return false;
    const auto sizeAt = text.find(kSizeKey);
    return sizeAt == text.end() || size < 0 || sizeAt->second == std::to_string(size);
}

}  // namespace

ThumbnailCache::ThumbnailCache(std::string folder) : m_folder(std::move(folder)) {}

std::string ThumbnailCache::DefaultFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') return std::string(cache) + "/thumbnails/normal";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache/thumbnails/normal";
    return {};
}

std::string ThumbnailCache::FileUri(const std::string& absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char ch : absolutePath) {
        const auto c = static_cast<unsigned char>(ch);
        if (KeptAsIs(c)) {
            uri += ch;
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

std::string ThumbnailCache::EntryName(const std::string& uri) {
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(uri), QCryptographicHash::Md5);
    return digest.toHex().toStdString() + ".png";
}

std::string ThumbnailCache::EntryPath(const std::string& absolutePath) const {
    return m_folder + "/" + EntryName(FileUri(absolutePath));
}

bool ThumbnailCache::FileStamp(const std::string& absolutePath, std::int64_t& mtime, std::int64_t& size) {
    struct stat info {};
    if (::stat(absolutePath.c_str(), &info) != 0) return false;
    mtime = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    size = static_cast<std::int64_t>(info.st_size);
    return true;
}

bool ThumbnailCache::IsValid(const std::string& absolutePath, std::int64_t mtime) const {
    if (m_folder.empty()) return false;
    std::vector<std::uint8_t> bytes;
    if (codecs::ReadWholeFile(EntryPath(absolutePath), bytes) != kSuccess) return false;
    return TextMatches(ReadPngText(bytes), FileUri(absolutePath), mtime, -1);
}

int ThumbnailCache::Read(const std::string& absolutePath, std::int64_t mtime, Pixels& out) const {
    if (m_folder.empty()) return kErrorFileNotFound;
    std::vector<std::uint8_t> bytes;
    if (const int r = codecs::ReadWholeFile(EntryPath(absolutePath), bytes); r != kSuccess) return r;
    if (!TextMatches(ReadPngText(bytes), FileUri(absolutePath), mtime, -1)) return kErrorFileNotFound;
    codecs::DecodeOptions options;
    options.maxPixels = std::int64_t{kNormalSize} * kNormalSize;
    Pixels pixels;
    if (const int r = codecs::DecodePng(bytes, options, pixels); r != kSuccess) return r;
    out = std::move(pixels);
    return kSuccess;
}

int ThumbnailCache::Write(const std::string& absolutePath, std::int64_t mtime, std::int64_t size,
                          const Pixels& thumbnail) const {
    if (m_folder.empty() || thumbnail.IsEmpty() || thumbnail.width > kNormalSize || thumbnail.height > kNormalSize)
        return kErrorFileWrite;
    const std::map<std::string, std::string> text = {
        {kUriKey, FileUri(absolutePath)},
        {kMTimeKey, std::to_string(mtime)},
        {kSizeKey, std::to_string(size)},
        {"Software", "Kivo"},
    };
    std::vector<std::uint8_t> bytes;
    if (EncodePngWithText(thumbnail, text, bytes) != kSuccess) return kErrorFileWrite;
    if (!MakeFolders(m_folder)) return kErrorFileWrite;

    static std::atomic<unsigned> counter{0};
    const std::string entry = EntryPath(absolutePath);
    const std::string temp = entry + ".kivo-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return kErrorFileWrite;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool closed = ::close(fd) == 0;
    if (done != bytes.size() || !closed || ::rename(temp.c_str(), entry.c_str()) != 0) {
        ::unlink(temp.c_str());
        return kErrorFileWrite;
    }
    return kSuccess;
}

}  // namespace imaging::thumbnails
