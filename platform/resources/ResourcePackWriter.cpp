#include "ResourcePackWriter.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include "platform/resources/PackFormat.h"

namespace platform {

namespace {

void AppendU32(QByteArray& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    out.append(bytes, 4);
}

void AppendU16(QByteArray& out, std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    out.append(bytes, 2);
}

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

ResourcePackWriter::ResourcePackWriter() = default;
ResourcePackWriter::~ResourcePackWriter() = default;

bool ResourcePackWriter::Add(int id, const QImage& image, ResourceKind kind) {
    if (image.isNull() || m_entries.contains(id) || m_entries.size() >= pack::kMaxEntries) return false;
    const int w = image.width();
    const int h = image.height();
    if (w > pack::kMaxDimension || h > pack::kMaxDimension) return false;
    if (kind == ResourceKind::Icon && !IsIconSize(w, h)) return false;

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) return false;
    m_entries.emplace(id, Entry{kind, w, h, std::move(png)});
    return true;
}

bool ResourcePackWriter::Add(int id, const Bitmap& bitmap, ResourceKind kind) {
    return Add(id, bitmap.Image(), kind);
}

bool ResourcePackWriter::Write(const std::string& path, std::string* error) const {
    QByteArray out;
    out.append(pack::kMagic, sizeof pack::kMagic);
    AppendU16(out, pack::kVersion);
    AppendU16(out, 0);
    AppendU32(out, static_cast<std::uint32_t>(m_entries.size()));
    AppendU32(out, 0);

    std::int64_t offset = static_cast<std::int64_t>(pack::kHeaderSize + m_entries.size() * pack::kEntrySize);
    for (const auto& [id, entry] : m_entries) {
        AppendU32(out, static_cast<std::uint32_t>(id));
        AppendU32(out, static_cast<std::uint32_t>(entry.kind));
        AppendU32(out, static_cast<std::uint32_t>(entry.width));
        AppendU32(out, static_cast<std::uint32_t>(entry.height));
        AppendU32(out, static_cast<std::uint32_t>(offset));
        AppendU32(out, static_cast<std::uint32_t>(entry.png.size()));
        offset += entry.png.size();
        if (offset > pack::kMaxFileSize) {
            SetError(error, "the pack would be larger than the format allows");
            return false;
        }
    }
    for (const auto& [id, entry] : m_entries) out.append(entry.png);

    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        SetError(error, "cannot create " + path + ": " + file.errorString().toStdString());
        return false;
    }
    if (file.write(out) != out.size() || !file.commit()) {
        SetError(error, "cannot write " + path + ": " + file.errorString().toStdString());
        file.cancelWriting();
        return false;
    }
    return true;
}

}  // namespace platform
