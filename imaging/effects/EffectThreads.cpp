#include "imaging/effects/EffectThreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace imaging::effects {

namespace {

std::atomic<int> gThreads{ThreadPolicy{}.threads};
std::atomic<std::int64_t> gMinPixels{ThreadPolicy{}.minPixels};

// The started threads of one RunBands call. Join() waits for them and passes
// on the first exception a band threw; the destructor joins as well, so no
// thread outlives the call when the calling thread's band throws.
class BandThreads {
public:
    explicit BandThreads(std::size_t count) : failures_(count) {}
    BandThreads(const BandThreads&) = delete;
    BandThreads& operator=(const BandThreads&) = delete;
    ~BandThreads() { JoinAll(); }

    bool Start(const std::function<void(std::size_t)>& work, std::size_t band) {
        std::exception_ptr* failure = &failures_[threads_.size()];
        try {
            threads_.emplace_back([&work, failure, band] {
                try {
                    work(band);
                } catch (...) {
                    *failure = std::current_exception();
                }
            });
            return true;
        } catch (const std::system_error&) {
            return false;
        } catch (const std::bad_alloc&) {  // the new thread's state
            return false;
        }
    }

    void Join() {
        JoinAll();
        for (const std::exception_ptr& failure : failures_) {
            if (failure) std::rethrow_exception(failure);
        }
    }

private:
    void JoinAll() {
        for (std::thread& thread : threads_) {
            if (thread.joinable()) thread.join();
        }
    }

    std::vector<std::exception_ptr> failures_;
    std::vector<std::thread> threads_;
};


// A thread kept for the second band of every split effect, so that a large
// picture does not pay for starting a thread each time. It starts on first
// use and is joined when the program ends. While another call is using it,
// or when it cannot be started, TryStart says no and the caller starts a
// thread of its own as before.
class KeptHelper {
public:
    static KeptHelper& Instance() {
        static KeptHelper helper;
        return helper;
    }

    KeptHelper(const KeptHelper&) = delete;
    KeptHelper& operator=(const KeptHelper&) = delete;
    ~KeptHelper() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        taskReady_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // Hands `task` (which must not throw) to the helper; returns its ticket
    // for Wait, or 0 when the helper is busy or cannot be started.
    std::uint64_t TryStart(std::function<void()> task) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (task_ || stopping_ || finished_ != issued_) return 0;
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { Serve(); });
            } catch (const std::system_error&) {
                return 0;
            } catch (const std::bad_alloc&) {
                return 0;
            }
        }
        task_ = std::move(task);
        ++issued_;
        taskReady_.notify_one();
        return issued_;
    }

    // Returns once the task of `ticket` has run.
    void Wait(std::uint64_t ticket) {
        std::unique_lock<std::mutex> lock(mutex_);
        taskDone_.wait(lock, [this, ticket] { return finished_ >= ticket; });
    }

private:
    KeptHelper() = default;

    void Serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            taskReady_.wait(lock, [this] { return stopping_ || task_; });
            if (!task_) return;  // stopping, nothing left to do
            std::function<void()> task = std::move(task_);
            task_ = nullptr;
            lock.unlock();
            task();
            lock.lock();
            ++finished_;
            taskDone_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable taskReady_;
    std::condition_variable taskDone_;
    std::function<void()> task_;
    std::uint64_t issued_ = 0;
    std::uint64_t finished_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

// Waits for a band handed to the kept helper, also when the calling
// thread's own band throws, so the band never outlives the call.
class HelperBand {
public:
    explicit HelperBand(std::uint64_t ticket) : ticket_(ticket) {}
    HelperBand(const HelperBand&) = delete;
    HelperBand& operator=(const HelperBand&) = delete;
    ~HelperBand() { Wait(); }

    bool Started() const { return ticket_ != 0; }
    void Wait() {
        if (ticket_ != 0) KeptHelper::Instance().Wait(ticket_);
        ticket_ = 0;
    }

private:
    std::uint64_t ticket_;
};

}  // namespace

ThreadPolicy CurrentThreadPolicy() {
    return ThreadPolicy{gThreads.load(std::memory_order_relaxed), gMinPixels.load(std::memory_order_relaxed)};
}

void SetThreadPolicy(const ThreadPolicy& policy) {
    gThreads.store(std::max(1, policy.threads), std::memory_order_relaxed);
    gMinPixels.store(std::max<std::int64_t>(1, policy.minPixels), std::memory_order_relaxed);
}

std::vector<Band> PlanBands(int rows, std::int64_t pixels) {
    if (rows <= 0) return {};
    const ThreadPolicy policy = CurrentThreadPolicy();
    const int count = pixels >= policy.minPixels ? std::min(policy.threads, rows) : 1;
    std::vector<Band> bands;
    bands.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        bands.push_back(Band{static_cast<int>(std::int64_t{rows} * i / count),
                             static_cast<int>(std::int64_t{rows} * (i + 1) / count)});
    }
    return bands;
}

void RunBands(const std::vector<Band>& bands, const std::function<void(std::size_t)>& work) {
    if (bands.empty()) return;
    if (bands.size() == 1) {
        work(0);
        return;
    }
    std::exception_ptr helperFailure;
    HelperBand helped(KeptHelper::Instance().TryStart([&work, &helperFailure] {
        try {
            work(1);
        } catch (...) {
            helperFailure = std::current_exception();
        }
    }));
    BandThreads threads(bands.size() - 1);
    std::vector<std::size_t> leftOver;
    for (std::size_t band = helped.Started() ? 2 : 1; band < bands.size(); ++band) {
        if (!threads.Start(work, band)) leftOver.push_back(band);
    }
    work(0);
    for (std::size_t band : leftOver) work(band);
    threads.Join();
    helped.Wait();
    if (helperFailure) std::rethrow_exception(helperFailure);
}

void ForEachBand(int rows, std::int64_t pixels, const std::function<void(int, int)>& work) {
    const std::vector<Band> bands = PlanBands(rows, pixels);
    RunBands(bands, [&](std::size_t i) { work(bands[i].first, bands[i].end); });
}

}  // namespace imaging::effects
