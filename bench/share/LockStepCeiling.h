#pragma once
// The lock-step ceiling: a minimal request/answer loop over loopback on
// blocking sockets, 7 bytes asking for 8192 (8186 of payload), which is the
// sharing protocol's shape without any of its work. The answering end runs
// on a thread of its own pinned to a CPU; the asking end is the caller.
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace sharebench {

class LockStepCeiling {
public:
    explicit LockStepCeiling(int serverCpu);
    ~LockStepCeiling();
    LockStepCeiling(const LockStepCeiling&) = delete;
    LockStepCeiling& operator=(const LockStepCeiling&) = delete;

    bool Ready() const { return m_client >= 0; }
    // Seconds for `chunks` exchanges, or a negative number when the connection
    // or the file broke. With savePath the payloads are written to that file
    // as the program saves a download (1 MB stdio buffer, closed at the end):
    // the same work on the receiving side, without the protocol's.
    double Run(std::size_t chunks, const std::string& savePath = {});

private:
    int m_server = -1;
    int m_client = -1;
    std::thread m_thread;
    std::unique_ptr<char[]> m_fileBuffer;
};

}  // namespace sharebench
