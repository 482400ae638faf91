#pragma once
// Every skin bitmap the viewer's windows show, loaded once by id and owned
// here for the window's life. Buttons only borrow the handles, so a button's
// look can be switched to another id at any time without loading or deleting
// anything, and a test can ask which id a button shows.
#include <map>

#include "platform/core/Bitmap.h"
#include "platform/resources/ResourcePack.h"

class CViewerLooks {
public:
    // pack: the skin pack, not owned, may be null (every look is then empty).
    explicit CViewerLooks(const platform::ResourcePack* pack) : m_pPack(pack) {}

    // The bitmap of that id, loaded on first use; nullptr when the pack has none.
    // Valid while this object lives. User-interface thread.
    platform::HBITMAP Get(int id);
    // The id whose bitmap is `bitmap`, or 0 when it is none of ours.
    int IdOf(platform::HBITMAP bitmap) const;

private:
    const platform::ResourcePack* m_pPack;
    std::map<int, platform::BitmapPtr> m_bitmaps;
};
