#include "Region.h"

#include <QRegion>

namespace platform {

namespace {
QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
RECT ToRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
}  // namespace

Region::Region() : m_region(std::make_unique<QRegion>()) {}
Region::Region(const RECT& rect)
    : m_region(std::make_unique<QRegion>(rect.IsEmpty() ? QRegion() : QRegion(ToQRect(rect)))) {}
Region::Region(const QRegion& region) : m_region(std::make_unique<QRegion>(region)) {}
Region::~Region() = default;
Region::Region(const Region& other) : m_region(std::make_unique<QRegion>(*other.m_region)) {}
Region& Region::operator=(const Region& other) {
    if (this != &other) *m_region = *other.m_region;
    return *this;
}
Region::Region(Region&& other) noexcept : m_region(std::move(other.m_region)) {
    other.m_region = std::make_unique<QRegion>();
}
Region& Region::operator=(Region&& other) noexcept {
    std::swap(m_region, other.m_region);
    return *this;
}

Region Region::FromBandedRects(std::span<const RECT> rects) {
    std::vector<QRect> qrects;
    qrects.reserve(rects.size());
    for (const RECT& r : rects) {
        if (!r.IsEmpty()) qrects.push_back(ToQRect(r));
    }
    QRegion region;
    region.setRects(qrects.data(), static_cast<int>(qrects.size()));
    // setRects trusts the caller's banding; equality compares pixel sets, so
    // rows that could be merged need not be.
    return Region(region);
}

bool Region::IsEmpty() const { return m_region->isEmpty(); }
bool Region::Contains(POINT p) const { return m_region->contains(QPoint(p.x, p.y)); }
RECT Region::BoundingBox() const { return IsEmpty() ? RECT{} : ToRect(m_region->boundingRect()); }
std::size_t Region::RectCount() const { return static_cast<std::size_t>(m_region->rectCount()); }

std::vector<RECT> Region::Rects() const {
    std::vector<RECT> out;
    out.reserve(RectCount());
    for (const QRect& r : *m_region) out.push_back(ToRect(r));
    return out;
}

Region& Region::Unite(const Region& other) {
    *m_region = m_region->united(*other.m_region);
    return *this;
}
Region& Region::Intersect(const Region& other) {
    *m_region = m_region->intersected(*other.m_region);
    return *this;
}
Region& Region::Subtract(const Region& other) {
    *m_region = m_region->subtracted(*other.m_region);
    return *this;
}
Region& Region::Offset(int dx, int dy) {
    m_region->translate(dx, dy);
    return *this;
}

bool operator==(const Region& a, const Region& b) { return a.m_region->xored(*b.m_region).isEmpty(); }

const QRegion& Region::Native() const { return *m_region; }

}  // namespace platform
