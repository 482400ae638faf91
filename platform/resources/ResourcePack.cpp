#include "ResourcePack.h"

#include <QFile>
#include <algorithm>
#include <cstring>

#include "platform/resources/BitmapPrefetch.h"
#include "platform/resources/PackFormat.h"
#include "platform/resources/PngPayload.h"

namespace platform {

namespace {

std::uint32_t ReadU32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
           (std::uint32_t{b[3]} << 24);
}

std::uint16_t ReadU16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

constexpr char kPngSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};

bool ValidDimension(std::uint32_t v) { return v >= 1 && v <= static_cast<std::uint32_t>(pack::kMaxDimension); }

}  // namespace

ResourcePack::ResourcePack(QByteArray data, std::vector<Entry> entries)
    : m_data(std::move(data)), m_entries(std::move(entries)) {}

ResourcePack::~ResourcePack() = default;  // ends the prefetch first: it is the last member

std::unique_ptr<ResourcePack> ResourcePack::Open(const std::string& path) {
    if (path.empty()) return nullptr;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    // A device or pipe reports no size; only plain files are packs.
    if (file.isSequential()) return nullptr;
    const qint64 size = file.size();
    if (size < static_cast<qint64>(pack::kHeaderSize) || size > pack::kMaxFileSize) return nullptr;
    QByteArray data = file.read(size);
    if (data.size() != size) return nullptr;

    const char* bytes = data.constData();
    if (std::memcmp(bytes, pack::kMagic, sizeof pack::kMagic) != 0) return nullptr;
    if (ReadU16(bytes + 4) != pack::kVersion) return nullptr;
    const std::uint32_t count = ReadU32(bytes + 8);
    if (count > pack::kMaxEntries) return nullptr;
    const std::uint64_t fileSize = static_cast<std::uint64_t>(size);
    const std::uint64_t tableEnd = pack::kHeaderSize + std::uint64_t{count} * pack::kEntrySize;
    if (tableEnd > fileSize) return nullptr;

    std::vector<Entry> entries;
    entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const char* e = bytes + pack::kHeaderSize + std::size_t{i} * pack::kEntrySize;
        Entry entry;
        entry.id = static_cast<int>(static_cast<std::int32_t>(ReadU32(e)));
        const std::uint32_t kind = ReadU32(e + 4);
        const std::uint32_t width = ReadU32(e + 8);
        const std::uint32_t height = ReadU32(e + 12);
        entry.offset = ReadU32(e + 16);
        entry.length = ReadU32(e + 20);

        if (kind != static_cast<std::uint32_t>(ResourceKind::Bitmap) &&
            kind != static_cast<std::uint32_t>(ResourceKind::Icon))
            return nullptr;
        entry.kind = static_cast<ResourceKind>(kind);
        if (!ValidDimension(width) || !ValidDimension(height)) return nullptr;
        entry.width = static_cast<int>(width);
        entry.height = static_cast<int>(height);
        if (entry.kind == ResourceKind::Icon && !IsIconSize(entry.width, entry.height)) return nullptr;
        if (entry.length == 0 || entry.offset < tableEnd ||
            std::uint64_t{entry.offset} + entry.length > fileSize)
            return nullptr;
        // Sorted and unique, so lookups can bisect and an id means one picture.
        if (!entries.empty() && entries.back().id >= entry.id) return nullptr;
        entries.push_back(entry);
    }
    return std::unique_ptr<ResourcePack>(new ResourcePack(std::move(data), std::move(entries)));
}

const ResourcePack::Entry* ResourcePack::Find(int id) const {
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                     [](const Entry& e, int value) { return e.id < value; });
    return it != m_entries.end() && it->id == id ? &*it : nullptr;
}

BitmapPtr ResourcePack::LoadBitmap(int id) const {
    if (m_prefetch)
        if (std::optional<BitmapPtr> ready = m_prefetch->Take(id)) return std::move(*ready);
    return Decode(id);
}

void ResourcePack::Prefetch(std::vector<int> ids) {
    if (m_prefetch) return;
    m_prefetch = std::make_unique<BitmapPrefetch>(std::move(ids), [this](int id) { return Decode(id); });
}

BitmapPtr ResourcePack::Decode(int id) const {
    const Entry* entry = Find(id);
    if (!entry) return nullptr;
    const char* payload = m_data.constData() + entry->offset;
    // Anything but PNG is refused quietly.
    if (entry->length < sizeof kPngSignature || std::memcmp(payload, kPngSignature, sizeof kPngSignature) != 0)
        return nullptr;
    // The declared size is checked against the entry's before any pixel
    // memory is taken, so a hostile payload cannot make the decoder allocate
    // more than the entry allows. m_data never changes: safe across threads.
    return DecodePngPayload(payload, entry->length, entry->width, entry->height);
}

bool ResourcePack::Contains(int id) const { return Find(id) != nullptr; }

std::vector<int> ResourcePack::Ids() const {
    std::vector<int> ids;
    ids.reserve(m_entries.size());
    for (const Entry& e : m_entries) ids.push_back(e.id);
    return ids;
}

SIZE ResourcePack::BitmapSize(int id) const {
    const Entry* entry = Find(id);
    return entry ? SIZE{entry->width, entry->height} : SIZE{};
}

std::optional<ResourceKind> ResourcePack::Kind(int id) const {
    const Entry* entry = Find(id);
    if (!entry) return std::nullopt;
    return entry->kind;
}

}  // namespace platform
