/*
 * Keeps a picture in a QImage of 32-bit RGB words, which Qt can draw and callers can edit row by
 * row. Every constructor brings the image to that format or takes it from another Bitmap, so
 * m_image is never null and the row casts hold. The pixel functions check their coordinates before
 * using Row, which itself checks nothing.
 */
#include "Bitmap.h"

#include <QImage>

namespace platform {

namespace {
QImage Blank(int width, int height) {
    if (width <= 0 || height <= 0) return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(0xFF000000u);
    return image;
}
}  // namespace

QImage WithTransparentKey(const QImage& image) {
    QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
    constexpr QRgb key = 0xFF00FF;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            // The mask drops alpha: 0xFFFF00FF becomes 0xFF00FF, matches, and is stored as 0,
            // fully transparent.
            if ((row[x] & 0xFFFFFF) == key) row[x] = 0;
        }
    }
    return keyed;
}

Bitmap::Bitmap(int width, int height) : m_image(std::make_unique<QImage>(Blank(width, height))) {}

Bitmap::Bitmap(const QImage& image)
    : m_image(std::make_unique<QImage>(image.convertToFormat(QImage::Format_RGB32))) {}

Bitmap::~Bitmap() = default;

// QImage shares its pixels between copies until one of them is written, so this is cheap.
Bitmap::Bitmap(const Bitmap& other) : m_image(std::make_unique<QImage>(*other.m_image)) {}

Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this != &other) *m_image = *other.m_image;
    return *this;
}

int Bitmap::Width() const { return m_image->width(); }
int Bitmap::Height() const { return m_image->height(); }
int Bitmap::BytesPerLine() const { return static_cast<int>(m_image->bytesPerLine()); }

const std::uint32_t* Bitmap::Row(int y) const {
    return reinterpret_cast<const std::uint32_t*>(m_image->constScanLine(y));
}
// scanLine first detaches shared pixels, so row pointers taken before a copy may no longer point
// into this bitmap.
std::uint32_t* Bitmap::Row(int y) { return reinterpret_cast<std::uint32_t*>(m_image->scanLine(y)); }

COLORREF Bitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0xFFFFFFFFu;  // CLR_INVALID
    const std::uint32_t argb = Row(y)[x];
    // Red and blue change places: the word 0xFF102030 gives the COLORREF 0x00302010.
    return RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb));
}

void Bitmap::SetPixel(int x, int y, COLORREF color) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    Row(y)[x] = 0xFF000000u | (std::uint32_t{GetRValue(color)} << 16) | (std::uint32_t{GetGValue(color)} << 8) |
                GetBValue(color);
}

void Bitmap::Fill(COLORREF color) {
    if (IsEmpty()) return;
    m_image->fill(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
}

const QImage& Bitmap::Image() const { return *m_image; }

}  // namespace platform
