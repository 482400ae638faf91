#pragma once
// One worker thread that runs jobs one at a time and never lets them queue
// up: while a job runs, at most one more waits, and a newer job replaces the
// waiting one (which then never runs). A live preview submits a job per
// slider step; however fast the steps come, the thread works on at most one
// stale position before the newest.
//
// Thread: Submit, DropPending and WaitIdle are called from one controlling
// thread (the user-interface thread); jobs run on the worker's own thread,
// started on the first Submit. Jobs must not call back into this object.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class LatestOnlyWorker {
public:
    using Job = std::function<void()>;

    LatestOnlyWorker() = default;
    // Drops the waiting job and waits for the running one.
    ~LatestOnlyWorker();
    LatestOnlyWorker(const LatestOnlyWorker&) = delete;
    LatestOnlyWorker& operator=(const LatestOnlyWorker&) = delete;

    // Queues job behind the running one, replacing a job that has not
    // started. Returns the job's ticket (1, 2, ... in submission order).
    std::uint64_t Submit(Job job);
    // Forgets the job that has not started, if any.
    void DropPending();
    // Blocks until no job runs and none waits.
    void WaitIdle();
    // The ticket of the job running now, 0 when none runs.
    std::uint64_t RunningTicket() const;

private:
    void Run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;  // a job is waiting, or the worker must stop
    std::condition_variable m_idle;  // the worker finished a job
    Job m_pending;
    std::uint64_t m_pendingTicket = 0;  // 0: no job waits
    std::uint64_t m_runningTicket = 0;  // 0: no job runs
    std::uint64_t m_lastTicket = 0;
    bool m_stopping = false;
    std::thread m_thread;  // last: started once the rest exists
};
