#include "imaging/effects/OriginalRows.h"

#include <algorithm>
#include <cstring>

namespace imaging::effects::detail {

OriginalRows::OriginalRows(const Pixels& p, Band band, int reach)
    : p_(p), band_(band), reach_(std::max(reach, 1)), rowBytes_(p.width * p.BytesPerPixel()), lastKept_(band.first - 1),
      above_(static_cast<std::size_t>(reach_) * static_cast<std::size_t>(rowBytes_)), below_(above_.size()),
      recent_(static_cast<std::size_t>(reach_ + 1) * static_cast<std::size_t>(rowBytes_)) {
    for (int i = 0; i < reach_; ++i) {
        const int up = band_.first - reach_ + i;
        if (up >= 0) std::memcpy(above_.data() + static_cast<std::size_t>(i) * rowBytes_, p_.Row(up), rowBytes_);
        const int down = band_.end + i;
        if (down < p_.height) std::memcpy(below_.data() + static_cast<std::size_t>(i) * rowBytes_, p_.Row(down), rowBytes_);
    }
}

const std::uint8_t* OriginalRows::Row(int y) const {
    y = std::clamp(y, 0, p_.height - 1);
    if (y < band_.first) return Slot(above_, y - (band_.first - reach_));
    if (y >= band_.end) return Slot(below_, y - band_.end);
    if (y <= lastKept_) return Slot(recent_, y % (reach_ + 1));
    return p_.Row(y);
}

void OriginalRows::Keep(int y) {
    std::memcpy(recent_.data() + static_cast<std::size_t>(y % (reach_ + 1)) * rowBytes_, p_.Row(y), rowBytes_);
    lastKept_ = y;
}

}  // namespace imaging::effects::detail
