#pragma once
// The lock-step ceiling: a minimal request/answer loop over loopback on
// blocking sockets, 7 bytes asking for 8192 (8186 of payload), which is the
// sharing protocol's shape without any of its work. The answering end runs
// on a thread of its own pinned to a CPU; the asking end is the caller.
//
// The ceiling that saves does a download's file work on both ends and
// nothing else: the answering end reads the picture file with PeerAlbum's
// own reader (a block of packets a read, the next block read as soon as the
// last of one is sent), and the asking end saves every payload as
// PeerAlbum's client does.
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace sharebench {

class LockStepCeiling {
public:
    // sourcePath: the file the ceiling that saves reads (empty: a kept buffer
    // is sent instead, and the comparison is no longer of equal work).
    explicit LockStepCeiling(int serverCpu, std::string sourcePath = {});
    ~LockStepCeiling();
    LockStepCeiling(const LockStepCeiling&) = delete;
    LockStepCeiling& operator=(const LockStepCeiling&) = delete;

    bool Ready() const { return m_client >= 0; }
    // Seconds for `chunks` exchanges, or a negative number when the connection
    // or a file broke. Without savePath the answers are a kept buffer and go
    // nowhere: the bare ceiling. With savePath the answering end first opens
    // the source file (one more exchange, as PeerAlbum's file request) and
    // reads each answer from it, and the payloads are written to savePath as
    // the program saves a download (a 1 MB stdio buffer, the file closed at
    // the end).
    double Run(std::size_t chunks, const std::string& savePath = {});

private:
    int m_server = -1;
    int m_client = -1;
    std::thread m_thread;
    std::unique_ptr<char[]> m_fileBuffer;
};

}  // namespace sharebench
