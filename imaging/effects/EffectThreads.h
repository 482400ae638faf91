#pragma once
// How the effects share a large picture between threads. A picture of at least
// `minPixels` pixels is cut into bands of rows, one band a thread; smaller
// pictures are done on the calling thread, where starting a thread would cost
// more than it saves.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace imaging::effects {

struct ThreadPolicy {
    int threads = 2;                        // bands at most; 1 never splits
    std::int64_t minPixels = std::int64_t{1} << 20;
};

// The policy every effect of this process follows. Thread: any; a change
// applies to effects that start after it. Tests use it to compare a split
// run with an unsplit one; values below 1 are taken as 1.
ThreadPolicy CurrentThreadPolicy();
void SetThreadPolicy(const ThreadPolicy& policy);

// Rows [first, end) of a picture, done by one thread.
struct Band {
    int first = 0;
    int end = 0;
};

// The bands ForEachBand would use for `rows` rows of a picture of `pixels`
// pixels under the current policy: one band, or as many as the policy's
// threads (never more than the rows), in order and without gaps.
std::vector<Band> PlanBands(int rows, std::int64_t pixels);

// Calls work(i) for every band i of `bands`, the first on the calling thread,
// the second on a helper thread kept between calls (started on first use,
// joined at exit) and each other, or the second while the helper serves
// another call, on a thread of its own; returns when all are done. An
// exception thrown by a band is passed on once all have ended. When no thread
// can be started the bands run one after another here.
void RunBands(const std::vector<Band>& bands, const std::function<void(std::size_t)>& work);

// Calls work(firstRow, endRow) for bands covering rows [0, rows), on up to
// the policy's number of threads when `pixels` reaches its threshold, and
// returns when all are done. `work` must only write rows of its own band.
// When no thread can be started the bands run one after another here.
void ForEachBand(int rows, std::int64_t pixels, const std::function<void(int, int)>& work);

}  // namespace imaging::effects
