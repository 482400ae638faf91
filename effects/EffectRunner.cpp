/*
 * Numbers the requests and uses those numbers to decide which finished picture may still be shown.
 * Compute leaves its result in m_pDone under the mutex and queues Deliver on the context's thread,
 * which takes it out and shows it. Finish cuts this path short, either by waiting or by computing
 * the last request itself.
 */
#include "EffectRunner.h"

EffectRunner::EffectRunner(QObject& context, Show show) : m_context(context), m_show(std::move(show)) {}

EffectRunner::~EffectRunner() { Stop(); }

void EffectRunner::Request(Apply apply) {
    if (!m_pSource || m_stopped) return;
    const std::uint64_t sequence = ++m_requested;
    // Kept for Finish, as the worker's own copy may be dropped unstarted.
    m_lastApply = apply;
    m_worker.Submit([this, apply = std::move(apply), sequence] { Compute(apply, sequence); });
}

void EffectRunner::Compute(const Apply& apply, std::uint64_t sequence) {
    {
        std::lock_guard lock(m_mutex);
        m_started = sequence;
    }
    auto picture = std::make_unique<imaging::LBitmap>();
    picture->Copy(*m_pSource);
    apply(*picture);
    {
        std::lock_guard lock(m_mutex);
        // If Finish applied request 5 while 4 was running, 4 ends here and its picture is
        // discarded.
        if (sequence <= m_doneSequence) return;
        m_pDone = std::move(picture);
        m_doneSequence = sequence;
    }
    QMetaObject::invokeMethod(&m_context, [this] { Deliver(); }, Qt::QueuedConnection);
}

void EffectRunner::Deliver() {
    std::unique_ptr<imaging::LBitmap> picture;
    std::uint64_t sequence = 0;
    {
        std::lock_guard lock(m_mutex);
        picture = std::move(m_pDone);
        sequence = m_doneSequence;
    }
    // An older result than the one shown (Finish applied a newer one here).
    if (!picture || sequence <= m_shown || m_stopped) return;
    m_shown = sequence;
    m_show(std::move(*picture));
}

void EffectRunner::Finish() {
    if (m_stopped || m_shown == m_requested) return;
    m_worker.DropPending();
    std::uint64_t started = 0;
    {
        std::lock_guard lock(m_mutex);
        started = m_started;
    }
    if (started == m_requested) {
        m_worker.WaitIdle();
        // The Deliver already queued will later find m_pDone empty and return.
        Deliver();
        return;
    }
    // The last request never started: apply it here while the worker ends
    // an older one, whose result Deliver will then pass over.
    imaging::LBitmap picture;
    picture.Copy(*m_pSource);
    m_lastApply(picture);
    {
        std::lock_guard lock(m_mutex);
        m_doneSequence = m_requested;
        m_pDone.reset();
    }
    m_shown = m_requested;
    m_show(std::move(picture));
}

void EffectRunner::Stop() {
    m_stopped = true;
    m_worker.DropPending();
    m_worker.WaitIdle();
}
