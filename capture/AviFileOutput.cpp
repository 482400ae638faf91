/*
 * Carries the muxer's output through libavformat's buffer and the static callbacks to one file
 * descriptor, while other methods work on that descriptor directly. Those methods flush the buffer
 * first, so that the file holds all that the muxer has written. Open comes first, then
 * FindHeaderFields once the header is out, then Claim before each packet with checkpoints in
 * between, and Close last. The first failed write is remembered, and from then on claims are
 * refused, checkpoints do nothing and Close reports failure.
 */
#include "capture/AviFileOutput.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace capture {
namespace {

constexpr int kBufferSize = 64 * 1024;
constexpr std::int64_t kFirstPartLimit = 1000LL * 1000 * 1000;  // the muxer starts a new part at 1 GB

std::uint32_t Le32(const unsigned char* p) {
    // The top byte is cast before its shift because 0x80 or more shifted by 24 would not fit a
    // signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

AviFileOutput::~AviFileOutput() {
    if (m_io) {
        // libavformat may have replaced the buffer since Open, so it is freed through the context,
        // which does not free it itself.
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
    if (m_fd >= 0) ::close(m_fd);
}

bool AviFileOutput::Open(const std::string& path, std::string& error) {
    // Readable as well, because FindHeaderFields reads the header back.
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (buffer) m_io = avio_alloc_context(buffer, kBufferSize, 1, this, nullptr, &Write, &Seek);
    if (!m_io) {
        // Without a context the buffer still belongs to this function; av_free accepts null.
        av_free(buffer);
        error = "out of memory";
        return false;
    }
    m_io->seekable = AVIO_SEEKABLE_NORMAL;
    return true;
}

bool AviFileOutput::Claim(std::int64_t bytes, std::int64_t reserve) {
    if (m_writeError) return false;
    // avio_tell counts bytes still in the buffer, so they are part of the claim.
    const std::int64_t end = avio_tell(m_io) + bytes + reserve;
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        end > static_cast<std::int64_t>(limit.rlim_cur))
        return false;
    if (end <= m_claimedTo) return true;
    // Claim a reserve more each time, so that most packets need no call;
    // near the end of the disk, just what is needed.
    for (const std::int64_t claim : {end + reserve, end}) {
        // With nothing claimed yet, end = 300000 and reserve = 262144, the first try allocates up
        // to 562144; later calls return early until their end passes that.
        if (::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, m_claimedTo, claim - m_claimedTo) == 0) {
            m_claimedTo = claim;
            return true;
        }
        // A file system that cannot allocate ahead is written without the check.
        if (errno == EOPNOTSUPP || errno == ENOSYS) return true;
    }
    return false;
}

bool AviFileOutput::FindHeaderFields() {
    // pread sees only what has reached the descriptor.
    avio_flush(m_io);
    std::vector<unsigned char> header(static_cast<std::size_t>(std::min<std::int64_t>(avio_tell(m_io), 1 << 20)));
    if (header.size() < 12 || ::pread(m_fd, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()))
        return false;
    // Walk the chunks, going into the header lists, up to the movi list.
    std::size_t at = 12;
    while (at + 8 <= header.size()) {
        const std::string id(reinterpret_cast<const char*>(&header[at]), 4);
        const std::uint32_t size = Le32(&header[at + 4]);
        if (id == "LIST" && at + 12 <= header.size()) {
            const std::string type(reinterpret_cast<const char*>(&header[at + 8]), 4);
            if (type == "movi") {
                // The size field follows the 4-byte id. Offsets kept here are absolute file
                // positions.
                m_moviSize = static_cast<std::int64_t>(at) + 4;
                break;
            }
            at += 12;  // into the list
            continue;
        }
        // Past the 8-byte chunk header, the frame count is the fifth 32-bit field of avih.
        if (id == "avih") m_totalFrames = static_cast<std::int64_t>(at) + 8 + 16;
        if (id == "strh") m_lengths.push_back(static_cast<std::int64_t>(at) + 8 + 32);
        if (id == "dmlh") m_odmlFrames = static_cast<std::int64_t>(at) + 8;
        // Chunks are padded to even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    // The dmlh and strh fields may be missing; checkpoints then leave them out.
    return m_moviSize != 0 && m_totalFrames != 0;
}

void AviFileOutput::Checkpoint(const std::vector<std::uint32_t>& streamLengths, std::uint32_t videoFrames) {
    if (m_moviSize == 0 || m_writeError) return;
    avio_flush(m_io);
    const std::int64_t end = avio_tell(m_io);
    if (m_io->error < 0 || end > kFirstPartLimit) return;
    const auto put = [this](std::int64_t at, std::uint32_t value) {
        const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
        // pwrite leaves the descriptor's own offset alone, so the muxer's next write still lands
        // at the end.
        if (at > 0) static_cast<void>(::pwrite(m_fd, bytes, 4, at));
    };
    put(4, static_cast<std::uint32_t>(end - 8));                  // RIFF size
    // The size counts from just after its own field: with the field at 5000 and the end at 10000
    // it is 4996.
    put(m_moviSize, static_cast<std::uint32_t>(end - m_moviSize - 4));
    put(m_totalFrames, videoFrames);
    put(m_odmlFrames, videoFrames);
    for (std::size_t i = 0; i < m_lengths.size() && i < streamLengths.size(); ++i) put(m_lengths[i], streamLengths[i]);
}

bool AviFileOutput::Close() {
    if (!m_io) return false;
    avio_flush(m_io);
    // Taken after the flush, which may itself be the write that fails.
    const bool written = m_writeError == 0 && m_io->error >= 0;
    // The blocks claimed beyond the end are given back.
    struct stat info {};
    // Claims never change the file size, so st_size is the true end of the data.
    if (::fstat(m_fd, &info) == 0 && m_claimedTo > info.st_size)
        static_cast<void>(::fallocate(m_fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, info.st_size,
                                      m_claimedTo - info.st_size));
    const bool closed = ::close(m_fd) == 0;
    // Keeps the destructor from closing the descriptor again; the I/O context stays until then.
    m_fd = -1;
    return written && closed;
}

int AviFileOutput::Write(void* opaque, std::uint8_t* data, int size) {
    auto& self = *static_cast<AviFileOutput*>(opaque);
    int done = 0;
    // write may take only part of the data, so it is repeated for the rest; a result of 0 counts
    // as a full disk to avoid looping forever.
    while (done < size) {
        const ssize_t n = ::write(self.m_fd, data + done, static_cast<std::size_t>(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            self.m_writeError = n < 0 ? errno : ENOSPC;
            return AVERROR(self.m_writeError);
        }
        done += static_cast<int>(n);
    }
    return size;
}

std::int64_t AviFileOutput::Seek(void* opaque, std::int64_t offset, int whence) {
    auto& self = *static_cast<AviFileOutput*>(opaque);
    // A query for the size only, which must not move the offset.
    if (whence == AVSEEK_SIZE) {
        struct stat info {};
        return ::fstat(self.m_fd, &info) == 0 ? info.st_size : AVERROR(errno);
    }
    // AVSEEK_FORCE is libavformat's own flag and would make whence invalid for lseek.
    const off_t at = ::lseek(self.m_fd, offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : at;
}

}  // namespace capture
