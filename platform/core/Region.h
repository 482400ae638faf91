#pragma once
// A set of pixels made of rectangles, the stand-in for a GDI region: window
// shapes, clickable areas of skin buttons.
#include <memory>
#include <span>
#include <vector>

#include "WinTypes.h"

class QRegion;

namespace platform {

class Region {
public:
    Region();  // empty
    explicit Region(const RECT& rect);
    // Rectangles sorted by top then left, where rectangles sharing a top also
    // share a bottom and do not overlap (the banded order a row scan yields).
    static Region FromBandedRects(std::span<const RECT> rects);
    explicit Region(const QRegion& region);
    ~Region();
    Region(const Region& other);
    Region& operator=(const Region& other);
    Region(Region&&) noexcept;
    Region& operator=(Region&&) noexcept;

    bool IsEmpty() const;
    bool Contains(POINT p) const;
    RECT BoundingBox() const;  // all zero when empty
    std::vector<RECT> Rects() const;
    std::size_t RectCount() const;

    Region& Unite(const Region& other);
    Region& Intersect(const Region& other);
    Region& Subtract(const Region& other);
    Region& Offset(int dx, int dy);

    // Same set of pixels, however it was built.
    friend bool operator==(const Region& a, const Region& b);

    const QRegion& Native() const;

private:
    std::unique_ptr<QRegion> m_region;
};

using RegionPtr = std::unique_ptr<Region>;

}  // namespace platform
