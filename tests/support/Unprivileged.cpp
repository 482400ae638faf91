#include "Unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace kivo::test {

namespace {
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
}  // namespace

UnprivilegedRun::UnprivilegedRun()
    : m_uid(::geteuid() == 0 ? kNobody : ::geteuid()), m_gid(::geteuid() == 0 ? kNogroup : ::getegid()) {
    char name[] = "/tmp/kivo-unprivileged-XXXXXX";
    if (!::mkdtemp(name)) return;
    if (::chown(name, m_uid, m_gid) != 0) {
        ::rmdir(name);
        return;
    }
    m_folder = name;
}

UnprivilegedRun::~UnprivilegedRun() {
    if (m_folder.empty()) return;
    // The check may have left its folders read-only: give the rights back
    // (root needs none, another user owns them) before removing.
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder, error))
        if (entry.is_directory(error)) std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, error);
    std::filesystem::remove_all(m_folder, error);
}

bool UnprivilegedRun::Run(const std::function<bool()>& check) const {
    if (m_folder.empty()) return false;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(m_gid) != 0 || ::setuid(m_uid) != 0))
            ::_exit(2);
        const bool held = check();
        std::fflush(nullptr);
        ::_exit(held ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kivo::test
