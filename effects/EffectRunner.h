#pragma once
// The live preview's engine: every request applies the dialog's effect to a
// fresh full-size copy of the source on a LatestOnlyWorker, so slider steps
// and keystrokes never wait behind an application; each finished picture
// newer than the one shown is handed to the user-interface thread. Finish
// makes the shown picture exactly the last request's result.
//
// Thread: construct, request and finish on the user-interface thread (the
// context object's thread); the effect functions run on the worker.
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "effects/LatestOnlyWorker.h"
#include "imaging/LBitmap.h"

class EffectRunner {
public:
    // Changes the picture in place; runs on the worker, or on the
    // user-interface thread in Finish.
    using Apply = std::function<void(imaging::LBitmap& picture)>;
    // Takes a result; user-interface thread.
    using Show = std::function<void(imaging::LBitmap&& picture)>;

    // context: results reach show through its event queue; they are dropped
    // once it is gone.
    EffectRunner(QObject& context, Show show);
    // Waits for a running application; its result is not shown.
    ~EffectRunner();
    EffectRunner(const EffectRunner&) = delete;
    EffectRunner& operator=(const EffectRunner&) = delete;

    // The picture the effects start from; it must stay unchanged and alive
    // while this runner lives. Null: requests do nothing.
    void SetSource(const imaging::LBitmapBase* source) { m_pSource = source; }
    // Applies apply to a copy of the source in the background, replacing a
    // request that has not started.
    void Request(Apply apply);
    // Shows the last request's result now: waits for it when it is the one
    // running, else drops what waits and applies it here; so the caller
    // waits for one application at most. Nothing to do when it is shown.
    void Finish();
    // Forgets the waiting request; nothing after this is shown.
    void Stop();

    // Requests made and results shown so far (1, 2, ...; 0 none).
    std::uint64_t LastRequest() const { return m_requested; }
    std::uint64_t LastShown() const { return m_shown; }

private:
    void Compute(const Apply& apply, std::uint64_t sequence);
    void Deliver();

    QObject& m_context;
    Show m_show;
    const imaging::LBitmapBase* m_pSource = nullptr;  // not owned
    Apply m_lastApply;              // user-interface thread
    std::uint64_t m_requested = 0;  // user-interface thread
    std::uint64_t m_shown = 0;      // user-interface thread
    bool m_stopped = false;

    std::mutex m_mutex;  // guards the three below
    std::uint64_t m_started = 0;  // the newest request the worker took up
    std::unique_ptr<imaging::LBitmap> m_pDone;  // the newest finished result, not yet shown
    std::uint64_t m_doneSequence = 0;

    LatestOnlyWorker m_worker;  // last: stops first, while the rest exists
};
