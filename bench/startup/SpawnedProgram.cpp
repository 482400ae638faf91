/*
 * Starts a child with posix_spawn and follows it by its process id alone. Running() is the one
 * place that reaps the child: WaitForExit polls it, End builds on both, and the destructor calls
 * End. Once m_reaped is set the id is neither waited for nor signalled again, because the system
 * may give it to another process.
 */
#include "SpawnedProgram.h"

#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

namespace startupbench {

namespace {

// The pointers lead into the caller's strings, so those must stay alive and unchanged until the
// spawn call returns. The null entry marks the end of the list for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

SpawnedProgram::SpawnedProgram(const std::string& path, const std::vector<std::string>& args,
                               const std::vector<std::string>& env, const std::string& folder, bool quiet) {
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envCopy = env;
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envPointers = Pointers(envCopy);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (quiet) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    m_startedAt = Clock::now();
    pid_t pid = -1;
    const int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number instead of setting errno. After a failure m_pid stays
    // -1, so Running() is false and End() does nothing.
    if (error != 0) {
        std::fprintf(stderr, "bench_startup: cannot start %s: %s\n", path.c_str(), std::strerror(error));
        return;
    }
    m_pid = pid;
}

SpawnedProgram::~SpawnedProgram() { End(); }

bool SpawnedProgram::Running() {
    if (m_pid <= 0 || m_reaped) return false;
    int status = 0;
    const pid_t done = waitpid(m_pid, &status, WNOHANG);
    if (done == m_pid) {
        m_reaped = true;
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else if (done < 0 && errno == ECHILD) {
        // There is no such child left to wait for: it counts as ended, but m_status stays -1 and
        // Succeeded() stays false.
        m_reaped = true;
    }
    return !m_reaped;
}

bool SpawnedProgram::WaitForExit(std::chrono::milliseconds within) {
    const auto until = Clock::now() + within;
    while (Running()) {
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void SpawnedProgram::End() {
    if (!Running()) return;
    kill(m_pid, SIGTERM);
    if (WaitForExit(std::chrono::seconds(3))) return;
    kill(m_pid, SIGKILL);
    WaitForExit(std::chrono::seconds(10));
}

}  // namespace startupbench
