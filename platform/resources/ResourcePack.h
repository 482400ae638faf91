#pragma once
// A skin pack opened for reading: numbered bitmaps, decoded on demand.
// The file format is described in PackFormat.h.
#include <QByteArray>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Bitmap.h"
#include "platform/core/WinTypes.h"
#include "platform/resources/ResourceKind.h"

namespace platform {

class BitmapPrefetch;

class ResourcePack {
public:
    // Reads and checks the whole pack at path. Returns nullptr when the file is
    // missing, unreadable, larger than the format allows, or when its header or
    // entry table is inconsistent (bad magic or version, too many entries,
    // sizes out of range, payloads outside the file, ids out of order or
    // repeated). Payloads are only decoded by LoadBitmap. Any thread.
    static std::unique_ptr<ResourcePack> Open(const std::string& path);

    ~ResourcePack();
    ResourcePack(const ResourcePack&) = delete;
    ResourcePack& operator=(const ResourcePack&) = delete;

    // A new bitmap, owned by the caller, decoded from the entry id. Returns
    // nullptr when there is no such id or its payload is not a PNG image of
    // the size the entry states. Several threads may load at once.
    BitmapPtr LoadBitmap(int id) const;

    // Starts decoding these entries, in this order, on a thread of the pack's
    // own; LoadBitmap then hands each one out once (a later load decodes
    // anew). For the skins of a program's first frame, decoded while the
    // program starts. Only the first call starts anything.
    void Prefetch(std::vector<int> ids);

    // Whether the pack has an entry with this id (its payload is not checked).
    bool Contains(int id) const;

    // Every id in the pack, ascending.
    std::vector<int> Ids() const;

    // The size the entry states, or 0x0 when there is no such id.
    SIZE BitmapSize(int id) const;

    // The entry's kind, or nothing when there is no such id.
    std::optional<ResourceKind> Kind(int id) const;

private:
    struct Entry {
        int id = 0;
        ResourceKind kind = ResourceKind::Bitmap;
        int width = 0;
        int height = 0;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };

    ResourcePack(QByteArray data, std::vector<Entry> entries);
    const Entry* Find(int id) const;
    BitmapPtr Decode(int id) const;

    QByteArray m_data;             // the whole file
    std::vector<Entry> m_entries;  // sorted by id
    // Last, so that its thread ends before the data it reads goes.
    std::unique_ptr<BitmapPrefetch> m_prefetch;
};

}  // namespace platform
