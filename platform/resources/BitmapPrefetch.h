#pragma once
// Bitmaps decoded ahead, in a given order, on a thread of their own, each
// handed out once: a program decodes the skins of its first frame on the
// second core while its start goes on on the first.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/core/Bitmap.h"

namespace platform {

class BitmapPrefetch {
public:
    // Decodes every id in order with decode, which must be callable from
    // another thread for as long as this object lives.
    BitmapPrefetch(std::vector<int> ids, std::function<BitmapPtr(int)> decode);
    // Stops after the bitmap being decoded, if any, and waits for the thread.
    ~BitmapPrefetch();
    BitmapPrefetch(const BitmapPrefetch&) = delete;
    BitmapPrefetch& operator=(const BitmapPrefetch&) = delete;

    // The bitmap decoded for id (nullptr when it did not decode), waiting for
    // it if need be; nothing when id was not asked for or was taken before.
    // Any thread.
    std::optional<BitmapPtr> Take(int id);

private:
    struct Slot {
        int id = 0;
        bool decoded = false;
        bool taken = false;
        BitmapPtr bitmap;
    };

    void Run();

    std::function<BitmapPtr(int)> m_decode;
    std::mutex m_mutex;
    std::condition_variable m_decodedOne;
    std::vector<Slot> m_slots;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t m_current = kNone;  // the slot the thread decodes now
    std::atomic<bool> m_stop{false};
    std::thread m_thread;  // last: it starts once everything above exists
};

}  // namespace platform
