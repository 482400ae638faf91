#pragma once
// The rows of a picture as they were before an in-place effect began, for
// effects that read neighbouring rows while they overwrite the picture row by
// row. Only a few rows are copied, never the whole picture.
#include <cstdint>
#include <vector>

#include "imaging/Pixels.h"
#include "imaging/effects/EffectThreads.h"

namespace imaging::effects::detail {

class OriginalRows {
public:
    // Copies the `reach` rows above and below `band`, which other bands
    // overwrite: build the OriginalRows of every band before any band starts.
    // Throws std::bad_alloc when the rows cannot be had.
    OriginalRows(const Pixels& p, Band band, int reach);

    // Row y, clamped to the picture, as it was. Rows of the band above the
    // last kept one must lie within `reach` of it.
    const std::uint8_t* Row(int y) const;

    // Keeps a copy of row y, the next row of the band in order from its
    // first, before the effect overwrites it.
    void Keep(int y);

private:
    const std::uint8_t* Slot(const std::vector<std::uint8_t>& rows, int index) const {
        return rows.data() + static_cast<std::size_t>(index) * static_cast<std::size_t>(rowBytes_);
    }

    const Pixels& p_;
    Band band_;
    int reach_;
    int rowBytes_;
    int lastKept_;
    std::vector<std::uint8_t> above_;   // rows first - reach .. first - 1
    std::vector<std::uint8_t> below_;   // rows end .. end + reach - 1
    std::vector<std::uint8_t> recent_;  // the last reach + 1 kept rows, by row % (reach + 1)
};

// Runs fn(band, originals) for every band of the picture, across threads as
// ForEachBand does, each band with the OriginalRows it needs for reading
// `reach` rows up and down.
template <class BandFn>
void ForEachBandWithOriginals(const Pixels& p, int reach, BandFn fn) {
    const std::vector<Band> bands = PlanBands(p.height, std::int64_t{p.width} * p.height);
    std::vector<OriginalRows> originals;
    originals.reserve(bands.size());
    for (const Band& band : bands) originals.emplace_back(p, band, reach);
    RunBands(bands, [&](std::size_t i) { fn(bands[i], originals[i]); });
}

}  // namespace imaging::effects::detail
