/*
 * Reserves a unique hidden name beside the target by creating an empty file, which is renamed over
 * the target on Commit or deleted by the destructor. A non-empty m_temp means that this object
 * still owns such a file.
 */
#include "TempOutputFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace encoder {
namespace {

constexpr int kAttempts = 16;

std::string TempNameFor(const std::string& target, unsigned long long tag) {
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    char suffix[32];
    // Keeps 48 bits as 12 hex digits: "/v/clip.mpg" with tag 0x2a gives
    // "/v/.clip.mpg.00000000002a.part".
    std::snprintf(suffix, sizeof suffix, ".%012llx.part", tag & 0xFFFFFFFFFFFFull);
    return target.substr(0, nameStart) + "." + target.substr(nameStart) + suffix;
}

}  // namespace

TempOutputFile::TempOutputFile(std::string target) : m_target(std::move(target)) {
    std::random_device seed;
    std::mt19937_64 random((static_cast<unsigned long long>(seed()) << 32) ^ static_cast<unsigned long long>(getpid()));
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = TempNameFor(m_target, random());
        // O_EXCL: never take over a file (or a link) that is already there.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            m_temp = std::move(name);
            return;
        }
        // Only a name already taken is worth another try; any other error, such as a missing
        // folder, leaves m_temp empty and Created() false.
        if (errno != EEXIST) return;
    }
}

TempOutputFile::~TempOutputFile() {
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
}

bool TempOutputFile::Commit() {
    if (m_temp.empty()) return false;
    if (std::rename(m_temp.c_str(), m_target.c_str()) != 0) return false;  // the destructor removes it
    // The file now belongs to the target name, so the destructor has nothing to delete and a
    // second Commit returns false.
    m_temp.clear();
    return true;
}

}  // namespace encoder
