#pragma once
// The process's file size limit, lowered for one test: it stands in for a
// full disk. Writes past it fail (EFBIG) instead of ending the process.
#include <sys/resource.h>

#include <csignal>

namespace kivo::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &m_oldAction);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit small = m_old;
        small.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Set() const { return m_set; }
    // Back to the limit before, early.
    void Lift() {
        if (!m_set) return;
        setrlimit(RLIMIT_FSIZE, &m_old);
        sigaction(SIGXFSZ, &m_oldAction, nullptr);
        m_set = false;
    }

private:
    struct sigaction m_oldAction {};
    rlimit m_old{};
    bool m_set = false;
};

}  // namespace kivo::test
