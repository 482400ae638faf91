#include "imaging/effects/EffectThreads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <system_error>
#include <thread>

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
    BandThreads threads(bands.size() - 1);
    std::vector<std::size_t> leftOver;
    for (std::size_t band = 1; band < bands.size(); ++band) {
        if (!threads.Start(work, band)) leftOver.push_back(band);
    }
    work(0);
    for (std::size_t band : leftOver) work(band);
    threads.Join();
}

void ForEachBand(int rows, std::int64_t pixels, const std::function<void(int, int)>& work) {
    const std::vector<Band> bands = PlanBands(rows, pixels);
    RunBands(bands, [&](std::size_t i) { work(bands[i].first, bands[i].end); });
}

}  // namespace imaging::effects
