#pragma once
// A picture with the effects the editor and the effect dialogs apply, each
// in place through imaging::effects. Results: 1, kErrorNotAllocated for an
// empty picture. Values outside the ranges below never fail: the effects
// clamp or wrap them (docs/imaging.md). Thread: as LBitmapBase.
#include <cstdint>

#include "imaging/LBitmapBase.h"

namespace imaging {

class LBitmap : public LBitmapBase {
public:
    int Invert();
    // range 0..1000; channel 0 all, 1 red, 2 green, 3 blue. Each call draws
    // new noise; the sequence is the same in every run of a program.
    int AddNoise(int range, int channel);
    int AverageFilter(int size);     // neighbourhood size, e.g. 3..11
    int ChangeContrast(int change);  // -1000..1000
    int ChangeHue(int angle);        // degrees, -360..360
    int ChangeIntensity(int change); // -1000..1000
    int Emboss(int direction, int depth);  // direction 0..7 clockwise from 12 o'clock; depth 0..1000
    int Mosaic(int size);            // tile size in pixels
    int Sharpen(int amount);         // -1000..1000

private:
    int Done(bool ok);

    std::uint32_t m_noiseSeed = 0x4B69766Fu;
};

}  // namespace imaging

using imaging::LBitmap;
