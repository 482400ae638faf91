#pragma once
// Builds a skin pack: numbered images are added one by one and written in one
// go, in the format described in PackFormat.h.
#include <QByteArray>
#include <map>
#include <string>

#include "platform/core/Bitmap.h"
#include "platform/resources/ResourceKind.h"

class QImage;

namespace platform {

class ResourcePackWriter {
public:
    ResourcePackWriter();
    ~ResourcePackWriter();
    ResourcePackWriter(const ResourcePackWriter&) = delete;
    ResourcePackWriter& operator=(const ResourcePackWriter&) = delete;

    // Encodes the image (as opaque 8-bit RGB; any alpha is dropped) under id.
    // Returns false and adds nothing when the id is already taken, the image is
    // empty or larger than the format allows, an icon is not 16x16 or 32x32,
    // or the pack would grow past the format's entry count. Not thread-safe.
    bool Add(int id, const QImage& image, ResourceKind kind = ResourceKind::Bitmap);
    bool Add(int id, const Bitmap& bitmap, ResourceKind kind = ResourceKind::Bitmap);

    std::size_t Count() const { return m_entries.size(); }

    // Writes the pack to path atomically: a temporary file beside it is
    // renamed over it only once complete, so readers see the old pack or the
    // new one, never a part. Returns false on failure (with the reason in
    // *error when given) and leaves any existing file as it was.
    bool Write(const std::string& path, std::string* error = nullptr) const;

private:
    struct Entry {
        ResourceKind kind;
        int width;
        int height;
        QByteArray png;
    };
    std::map<int, Entry> m_entries;  // ordered by id, as the file wants them
};

}  // namespace platform
