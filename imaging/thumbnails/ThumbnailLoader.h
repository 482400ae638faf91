#pragma once
// Thumbnails of a folder's files made on worker threads, the files on
// screen first. For each file the loader looks for a valid entry of the
// shared thumbnail cache and otherwise decodes the file reduced (JPEG at a
// DCT scale, see codecs::DecodePictureReduced) to at most 128 x 128 and
// writes the entry. Only the thumbnails of the wanted files (the ones on
// screen) are handed back, so memory does not grow with the folder; every
// other file is still checked once ("indexed"), so a file that is not a
// picture is reported and the next visit finds every entry in the cache.
//
// The owner calls Open, Want and TakeResults from one thread; notify is
// called on a worker thread whenever results wait (keep it short and
// thread-safe: post a message). Destroying the loader stops the workers
// after the file each one is on.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "imaging/Pixels.h"

namespace imaging::thumbnails {

class ThumbnailCache;

class ThumbnailLoader {
public:
    struct Result {
        std::uint64_t generation = 0;  // Open's answer for the folder it belongs to
        int index = 0;
        int code = 0;     // kSuccess or the code of the failed decode
        Pixels pixels;    // the thumbnail, for a wanted file that succeeded
    };

    // cache: not owned, may be null (nothing is read or written); threads:
    // the number of workers (at least 1).
    ThumbnailLoader(const ThumbnailCache* cache, int threads, std::function<void()> notify);
    ~ThumbnailLoader();
    ThumbnailLoader(const ThumbnailLoader&) = delete;
    ThumbnailLoader& operator=(const ThumbnailLoader&) = delete;

    // Starts on a new list of files (absolute paths), forgetting the last
    // one and the results not yet taken, with files wantFirst ..
    // wantFirst + wantCount - 1 wanted (see Want). Returns the new list's
    // generation.
    std::uint64_t Open(std::vector<std::string> paths, int wantFirst, int wantCount);
    // The files first .. first + count - 1 are on screen: their thumbnails
    // are made before any other file is indexed and handed back once each
    // (again after they left the range and came back).
    void Want(int first, int count);
    // Results in the order they were made: one for each wanted thumbnail
    // and one for each file that failed (once per file and Open).
    std::vector<Result> TakeResults();
    // How many files of the current list are checked.
    int IndexedCount() const;

private:
    enum class State : std::uint8_t { Pending, Working, Done };
    struct Job {
        int index = -1;
        bool wantPixels = false;
        std::string path;
    };

    void Run();
    void WantLocked(int first, int count);  // with m_mutex held
    bool NextJob(Job& job);  // with m_mutex held
    Result Make(const Job& job) const;

    const ThumbnailCache* m_cache;
    std::function<void()> m_notify;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::uint64_t m_generation = 0;
    std::vector<std::string> m_paths;
    std::vector<State> m_state;
    std::vector<std::uint8_t> m_needPixels;  // wanted and not yet handed back
    std::vector<std::uint8_t> m_failed;
    int m_wantFirst = 0, m_wantEnd = 0;
    int m_nextPending = 0;  // no pending file below it
    int m_indexed = 0;
    std::vector<Result> m_results;

    std::vector<std::thread> m_threads;  // last: started once the rest exists
};

}  // namespace imaging::thumbnails
