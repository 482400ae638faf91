#include "SingleInstance.h"

#include "platform/core/Window.h"
#include "platform/ipc/RuntimeFolder.h"
#include "platform/ipc/UniqueFd.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/file.h>
#include <thread>

namespace {

using platform::ipc::UniqueFd;
using Clock = std::chrono::steady_clock;

// How often a waiting start looks again for the claimant's window.
constexpr std::chrono::milliseconds kPollPeriod{25};

std::uint64_t Fnv1a64(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// The claim file of a caption, or empty when the runtime folder is unusable.
// Hashed, so any caption (any length, any bytes) makes a valid file name.
std::string ClaimPath(std::string_view caption) {
    std::string error;
    const std::string folder = platform::ipc::RuntimeFolder::Prepare(&error);
    if (folder.empty()) return {};
    char name[40];
    std::snprintf(name, sizeof name, "/instance-%016llx.lock", static_cast<unsigned long long>(Fnv1a64(caption)));
    return folder + name;
}

// Claims taken by this process, by file path; held until the process ends.
// Keyed by path so that a second call for the same caption does not lock
// against our own earlier claim (flock locks belong to the open file).
std::map<std::string, UniqueFd>& HeldClaims() {
    static std::map<std::string, UniqueFd> claims;
    return claims;
}

enum class Claim { Taken, Busy, Unavailable };

Claim TryClaim(const std::string& path) {
    if (HeldClaims().contains(path)) return Claim::Taken;
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.Valid()) return Claim::Unavailable;
    int rc = 0;
    do {
        rc = ::flock(fd.Get(), LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) return errno == EWOULDBLOCK ? Claim::Busy : Claim::Unavailable;
    HeldClaims().emplace(path, std::move(fd));
    return Claim::Taken;
}

// A window that vanishes between the look and the call counts as not found.
bool BringForward(std::string_view caption) {
    const platform::HWND hwnd = platform::FindWindow(caption);
    return hwnd != 0 && platform::SetForegroundWindow(hwnd);
}

}  // namespace

bool ActivateRunningInstance(std::string_view caption, std::chrono::milliseconds startupWait) {
    if (BringForward(caption)) return true;
    const std::string path = ClaimPath(caption);
    if (path.empty()) return false;
    const auto deadline = Clock::now() + startupWait;
    for (;;) {
        if (TryClaim(path) != Claim::Busy) return false;
        // Another copy has claimed the caption and is still making its window.
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollPeriod);
        if (BringForward(caption)) return true;
    }
}
