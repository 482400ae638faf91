/*
 * Hands jobs from a controlling thread to one worker through a single slot guarded by m_mutex. A
 * nonzero m_pendingTicket marks the slot as full; Run moves the job out, turns its ticket into
 * m_runningTicket and runs the job unlocked, so Submit does not wait for a job to finish.
 */
#include "LatestOnlyWorker.h"

LatestOnlyWorker::~LatestOnlyWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_pending = nullptr;
        m_pendingTicket = 0;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

std::uint64_t LatestOnlyWorker::Submit(Job job) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(m_mutex);
        ticket = ++m_lastTicket;
        m_pending = std::move(job);
        m_pendingTicket = ticket;
        // Run takes m_mutex first, so the new thread cannot look at the slot before this block
        // ends.
        if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    }
    m_wake.notify_one();
    return ticket;
}

void LatestOnlyWorker::DropPending() {
    std::lock_guard lock(m_mutex);
    m_pending = nullptr;
    m_pendingTicket = 0;
    m_idle.notify_all();
}

void LatestOnlyWorker::WaitIdle() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_runningTicket == 0 && m_pendingTicket == 0; });
}

std::uint64_t LatestOnlyWorker::RunningTicket() const {
    std::lock_guard lock(m_mutex);
    return m_runningTicket;
}

void LatestOnlyWorker::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || m_pendingTicket != 0; });
        if (m_stopping) return;
        Job job = std::move(m_pending);
        m_pending = nullptr;
        // Both tickets change under one lock, so WaitIdle cannot see them both at 0 while a job is
        // in hand.
        m_runningTicket = m_pendingTicket;
        m_pendingTicket = 0;
        lock.unlock();
        job();
        job = nullptr;  // the job's captures go before the ticket says it is done
        lock.lock();
        m_runningTicket = 0;
        m_idle.notify_all();
    }
}
