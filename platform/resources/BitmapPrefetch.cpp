#include "platform/resources/BitmapPrefetch.h"

#include <algorithm>

namespace platform {

BitmapPrefetch::BitmapPrefetch(std::vector<int> ids, std::function<BitmapPtr(int)> decode)
    : m_decode(std::move(decode)) {
    m_slots.reserve(ids.size());
    for (const int id : ids) m_slots.push_back(Slot{id, false, false, nullptr});
    m_thread = std::thread([this] { Run(); });
}

BitmapPrefetch::~BitmapPrefetch() {
    m_stop = true;
    m_thread.join();
}

void BitmapPrefetch::Run() {
    for (std::size_t i = 0; i < m_slots.size() && !m_stop; ++i) {
        int id = 0;
        {
            std::lock_guard lock(m_mutex);
            if (m_slots[i].taken) continue;  // asked for before its turn: the caller decoded it
            id = m_slots[i].id;
            m_current = i;
        }
        BitmapPtr bitmap = m_decode(id);
        std::lock_guard lock(m_mutex);
        m_slots[i].bitmap = std::move(bitmap);
        m_slots[i].decoded = true;
        m_current = kNone;
        m_decodedOne.notify_all();
    }
}

std::optional<BitmapPtr> BitmapPrefetch::Take(int id) {
    std::unique_lock lock(m_mutex);
    const auto slot = std::find_if(m_slots.begin(), m_slots.end(), [id](const Slot& s) { return s.id == id && !s.taken; });
    if (slot == m_slots.end()) return std::nullopt;
    slot->taken = true;
    if (!slot->decoded) {
        // Not begun yet: the caller decodes it itself, on its own core, and
        // the thread skips it. Being decoded now: it is nearly there.
        if (m_current != static_cast<std::size_t>(slot - m_slots.begin())) return std::nullopt;
        m_decodedOne.wait(lock, [&] { return slot->decoded; });
    }
    return std::move(slot->bitmap);
}

}  // namespace platform
