#include "platform/ipc/RuntimeFolder.h"

#include "platform/ipc/UniqueFd.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::ipc {
namespace {

std::string Fail(std::string* error, const std::string& path, const std::string& why) {
    if (error) *error = "runtime folder " + path + ": " + why;
    return {};
}

}  // namespace

std::string RuntimeFolder::Path() {
    const char* base = std::getenv("XDG_RUNTIME_DIR");
    if (base && base[0] == '/') return std::string(base) + "/kivo";
    return "/tmp/kivo-" + std::to_string(::geteuid());
}

std::string RuntimeFolder::Prepare(std::string* error) {
    const std::string path = Path();
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return Fail(error, path, std::strerror(errno));
    // Judge the folder through a descriptor opened without following links,
    // so what we check is what we use.
    UniqueFd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir.Valid())
        return Fail(error, path, errno == ELOOP || errno == ENOTDIR ? "not a folder" : std::strerror(errno));
    struct stat st {};
    if (::fstat(dir.Get(), &st) != 0) return Fail(error, path, std::strerror(errno));
    if (st.st_uid != ::geteuid()) return Fail(error, path, "owned by another user");
    if ((st.st_mode & 077) != 0) return Fail(error, path, "open to other users (mode must be 0700)");
    return path;
}

}  // namespace platform::ipc
