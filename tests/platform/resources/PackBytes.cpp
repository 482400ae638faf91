#include "PackBytes.h"

#include <QTemporaryDir>

#include "TempEnvironment.h"
#include "platform/resources/ResourcePackWriter.h"

namespace kivo::test {

QImage PatternImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF, (x * 113 + y * 3) & 0xFF));
        }
    }
    for (const QPoint corner : {QPoint(0, 0), QPoint(width - 1, 0), QPoint(0, height - 1), QPoint(width - 1, height - 1)})
        image.setPixel(corner, qRgb(255, 0, 255));
    return image;
}

std::string SmallPackBytes() {
    platform::ResourcePackWriter writer;
    writer.Add(10, PatternImage(5, 4));
    writer.Add(20, PatternImage(3, 7));
    QTemporaryDir dir;
    const std::string path = dir.filePath("small.kvpack").toStdString();
    writer.Write(path);
    return TempEnvironment::ReadFile(path);
}

void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t GetU32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace kivo::test
