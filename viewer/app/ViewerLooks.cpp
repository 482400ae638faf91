/*
 * Loads bitmaps on demand into a map and searches that map backwards from handle to id.
 */
#include "viewer/app/ViewerLooks.h"

using namespace platform;

HBITMAP CViewerLooks::Get(int id) {
    auto found = m_bitmaps.find(id);
    // A null result is stored as well, so a missing id is tried only once.
    if (found == m_bitmaps.end()) found = m_bitmaps.emplace(id, m_pPack ? m_pPack->LoadBitmap(id) : nullptr).first;
    return found->second.get();
}

int CViewerLooks::IdOf(HBITMAP bitmap) const {
    if (!bitmap) return 0;
    for (const auto& [id, owned] : m_bitmaps)
        if (owned.get() == bitmap) return id;
    return 0;
}
