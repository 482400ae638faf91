#pragma once
// The thread that reads a sound input while a recording runs and hands each
// block of samples on (on this thread). Ends when destroyed or when the
// input stops delivering.
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "capture/SoundSource.h"

namespace capture {

class SoundThread {
public:
    using BlockCallback = std::function<void(std::vector<std::int16_t>)>;

    // The source must be open and outlive the thread.
    SoundThread(SoundSource& source, BlockCallback onBlock);
    ~SoundThread();  // waits at most one block
    SoundThread(const SoundThread&) = delete;
    SoundThread& operator=(const SoundThread&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace capture
