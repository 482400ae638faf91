#include "mail/Sendmail.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

extern char** environ;

namespace mail {
namespace {

constexpr const char* kDefaultSendmail = "/usr/sbin/sendmail";
// sysexits.h: the program's configuration is missing or wrong.
constexpr int kExitConfig = 78;
// What a shell wrapper reports when the program it runs is missing or not executable.
constexpr int kExitCannotRun = 126;
constexpr int kExitNotFound = 127;

// SIGPIPE is held back while writing to the child: a sendmail that ends
// early must give a failed write, not end this process.
class BlockedSigpipe {
public:
    BlockedSigpipe() {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_old);
    }
    ~BlockedSigpipe() {
        if (!m_wasPending) {
            // Take away a SIGPIPE our own write raised, then unblock.
            const timespec none{0, 0};
            while (sigtimedwait(&m_pipe, nullptr, &none) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    BlockedSigpipe(const BlockedSigpipe&) = delete;
    BlockedSigpipe& operator=(const BlockedSigpipe&) = delete;

private:
    sigset_t m_pipe{}, m_old{};
    bool m_wasPending = false;
};

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

std::string SendmailProgram() {
    const char* set = std::getenv("KIVO_SENDMAIL");
    return set && *set ? set : kDefaultSendmail;
}

SendResult CheckSendmail(const std::string& program) {
    struct stat info {};
    if (program.empty() || ::stat(program.c_str(), &info) != 0) return SendResult::Missing;
    if (!S_ISREG(info.st_mode) || ::access(program.c_str(), X_OK) != 0) return SendResult::Unusable;
    return SendResult::Sent;
}

SendResult Sendmail(const std::string& program, const std::string& message) {
    const SendResult check = CheckSendmail(program);
    if (check != SendResult::Sent) return check;

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return SendResult::Unusable;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    std::vector<std::string> words{program, "-t", "-oi"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    if (spawned != 0) {
        ::close(pipeEnds[1]);
        return SendResult::Unusable;
    }
    bool written = false;
    {
        const BlockedSigpipe blocked;
        written = WriteAll(pipeEnds[1], message);
        ::close(pipeEnds[1]);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return SendResult::Failed;
    }
    if (!WIFEXITED(status)) return SendResult::Failed;
    const int code = WEXITSTATUS(status);
    if (code == kExitConfig || code == kExitCannotRun || code == kExitNotFound) return SendResult::Unusable;
    // A sendmail that ends with 0 before taking the whole message has not sent it.
    if (code != 0 || !written) return SendResult::Failed;
    return SendResult::Sent;
}

}  // namespace mail
