#include "ThumbnailLoader.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "ThumbnailCache.h"
#include "imaging/ErrorCodes.h"
#include "imaging/codecs/PictureFile.h"

namespace imaging::thumbnails {

ThumbnailLoader::ThumbnailLoader(const ThumbnailCache* cache, int threads, std::function<void()> notify)
    : m_cache(cache), m_notify(std::move(notify)) {
    for (int i = 0; i < std::max(1, threads); ++i) m_threads.emplace_back([this] { Run(); });
}

ThumbnailLoader::~ThumbnailLoader() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) thread.join();
}

std::uint64_t ThumbnailLoader::Open(std::vector<std::string> paths, int wantFirst, int wantCount) {
    const std::lock_guard lock(m_mutex);
    ++m_generation;
    m_paths = std::move(paths);
    m_state.assign(m_paths.size(), State::Pending);
    m_needPixels.assign(m_paths.size(), 0);
    m_failed.assign(m_paths.size(), 0);
    m_wantFirst = m_wantEnd = 0;
    m_nextPending = 0;
    m_indexed = 0;
    m_results.clear();
    WantLocked(wantFirst, wantCount);
    return m_generation;
}

void ThumbnailLoader::Want(int first, int count) {
    const std::lock_guard lock(m_mutex);
    WantLocked(first, count);
}

void ThumbnailLoader::WantLocked(int first, int count) {
    const int size = static_cast<int>(m_paths.size());
    const int newFirst = std::clamp(first, 0, size);
    const int newEnd = std::clamp(first + std::max(0, count), newFirst, size);
    for (int i = m_wantFirst; i < m_wantEnd; ++i) {
        if (i < newFirst || i >= newEnd) m_needPixels[static_cast<std::size_t>(i)] = 0;
    }
    for (int i = newFirst; i < newEnd; ++i) {
        if (i < m_wantFirst || i >= m_wantEnd) m_needPixels[static_cast<std::size_t>(i)] = 1;
    }
    m_wantFirst = newFirst;
    m_wantEnd = newEnd;
    m_wake.notify_all();
}

std::vector<ThumbnailLoader::Result> ThumbnailLoader::TakeResults() {
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_results, {});
}

int ThumbnailLoader::IndexedCount() const {
    const std::lock_guard lock(m_mutex);
    return m_indexed;
}

bool ThumbnailLoader::NextJob(Job& job) {
    // A wanted thumbnail first: a file already found bad has nothing to show.
    for (int i = m_wantFirst; i < m_wantEnd; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (m_needPixels[at] && m_state[at] != State::Working && !m_failed[at]) {
            job = Job{i, true, m_paths[at]};
            return true;
        }
    }
    while (m_nextPending < static_cast<int>(m_paths.size()) &&
           m_state[static_cast<std::size_t>(m_nextPending)] != State::Pending)
        ++m_nextPending;
    if (m_nextPending >= static_cast<int>(m_paths.size())) return false;
    const auto at = static_cast<std::size_t>(m_nextPending);
    job = Job{m_nextPending, false, m_paths[at]};
    return true;
}

void ThumbnailLoader::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        Job job;
        m_wake.wait(lock, [&] { return m_stopping || NextJob(job); });
        if (m_stopping) return;
        const std::uint64_t generation = m_generation;
        const auto at = static_cast<std::size_t>(job.index);
        const State before = m_state[at];
        m_state[at] = State::Working;
        lock.unlock();
        Result result = Make(job);
        lock.lock();
        if (generation != m_generation) continue;  // another folder meanwhile
        if (before != State::Done) ++m_indexed;
        m_state[at] = State::Done;
        const bool failedNow = result.code != kSuccess && !m_failed[at];
        if (result.code != kSuccess) m_failed[at] = 1;
        const bool deliver = job.wantPixels && m_needPixels[at] && result.code == kSuccess;
        if (deliver) m_needPixels[at] = 0;
        if (!deliver) result.pixels = {};
        if (deliver || failedNow) {
            result.generation = generation;
            m_results.push_back(std::move(result));
            lock.unlock();
            m_notify();
            lock.lock();
        }
    }
}

ThumbnailLoader::Result ThumbnailLoader::Make(const Job& job) const {
    Result result;
    result.index = job.index;
    // Entries are keyed by the file's own path, links resolved, so a folder
    // reached through a link shares its entries with the file manager's.
    std::string key = job.path;
    if (char* real = ::realpath(job.path.c_str(), nullptr)) {
        key = real;
        std::free(real);
    }
    std::int64_t mtime = 0, size = 0;
    const bool stamped = ThumbnailCache::FileStamp(key, mtime, size);
    if (m_cache != nullptr && stamped) {
        if (job.wantPixels) {
            if (m_cache->Read(key, mtime, result.pixels) == kSuccess) {
                result.code = kSuccess;
                return result;
            }
        } else if (m_cache->IsValid(key, mtime)) {
            result.code = kSuccess;
            return result;
        }
    }
    std::vector<std::uint8_t> bytes;
    result.code = codecs::ReadWholeFile(job.path, bytes);
    if (result.code == kSuccess)
        result.code = codecs::DecodePictureReduced(bytes, kNormalSize, kNormalSize, codecs::DecodeOptions{}, result.pixels);
    if (result.code == kSuccess && m_cache != nullptr && stamped) m_cache->Write(key, mtime, size, result.pixels);
    return result;
}

}  // namespace imaging::thumbnails
