#include "PictureFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <new>

#include "BmpCodec.h"
#include "JpegCodec.h"
#include "PngCodec.h"
#include "Reduce.h"
#include "imaging/ErrorCodes.h"

namespace imaging::codecs {
namespace {

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return m_fd; }
    bool Close() {
        if (m_fd < 0) return true;
        const bool ok = ::close(m_fd) == 0;
        m_fd = -1;
        return ok;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string TempNameBeside(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".kivo-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

int ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    // Non-blocking open: a FIFO at the path must not hang the caller.
    const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) return errno == ENOENT || errno == ENOTDIR ? kErrorFileNotFound : kErrorFileRead;
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return kErrorFileRead;
    if (info.st_size > kMaxFileBytes) return kErrorTooLarge;
    std::vector<std::uint8_t> data;
    try {
        data.resize(static_cast<std::size_t>(info.st_size));
    } catch (const std::bad_alloc&) {
        return kErrorNoMemory;
    }
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::read(fd.Get(), data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return kErrorFileRead;
        if (n == 0) break;  // the file shrank meanwhile: decode what is there
        done += static_cast<std::size_t>(n);
    }
    data.resize(done);
    bytes = std::move(data);
    return kSuccess;
}

int DecodePicture(std::span<const std::uint8_t> file, const DecodeOptions& options, Pixels& out) {
    if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') return DecodeBmp(file, options, out);
    if (file.size() >= 2 && file[0] == 0xFF && file[1] == 0xD8) return DecodeJpeg(file, options, out);
    if (file.size() >= 1 && file[0] == 0x89) return DecodePng(file, options, out);
    return kErrorFormat;
}

int DecodePictureReduced(std::span<const std::uint8_t> file, int boxWidth, int boxHeight, const DecodeOptions& options,
                         Pixels& out) {
    if (boxWidth < 1 || boxHeight < 1) return kErrorInvalidParameter;
    Pixels decoded;
    const bool jpeg = file.size() >= 2 && file[0] == 0xFF && file[1] == 0xD8;
    const int result = jpeg ? DecodeJpegScaled(file, boxWidth, boxHeight, options, decoded)
                            : DecodePicture(file, options, decoded);
    if (result != kSuccess) return result;
    out = ReduceToFit(decoded, boxWidth, boxHeight);
    return kSuccess;
}

int ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes, Durability durability) {
    if (path.empty() || path.back() == '/') return kErrorFileWrite;
    const std::string temp = TempNameBeside(path);
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (fd.Get() < 0) return kErrorFileWrite;
    const bool written = WriteAll(fd.Get(), bytes.data(), bytes.size()) &&
                         (durability == Durability::Unsynced || ::fsync(fd.Get()) == 0);
    if (!fd.Close() || !written || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return kErrorFileWrite;
    }
    return kSuccess;
}

}  // namespace imaging::codecs
