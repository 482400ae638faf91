#include "LBitmap.h"

#include "imaging/effects/Effects.h"

namespace imaging {

int LBitmap::Done(bool ok) {
    OnPictureChanged();
    if (ok) return kSuccess;
    return IsAllocated() ? kErrorTooLarge : kErrorNotAllocated;
}

int LBitmap::Invert() { return Done(effects::Invert(MutablePixels())); }

int LBitmap::AddNoise(int range, int channel) {
    m_noiseSeed = m_noiseSeed * 1664525u + 1013904223u;
    return Done(effects::AddNoise(MutablePixels(), range, channel, m_noiseSeed));
}

int LBitmap::AverageFilter(int size) { return Done(effects::AverageFilter(MutablePixels(), size)); }
int LBitmap::ChangeContrast(int change) { return Done(effects::ChangeContrast(MutablePixels(), change)); }
int LBitmap::ChangeHue(int angle) { return Done(effects::ChangeHue(MutablePixels(), angle)); }
int LBitmap::ChangeIntensity(int change) { return Done(effects::ChangeIntensity(MutablePixels(), change)); }
int LBitmap::Emboss(int direction, int depth) { return Done(effects::Emboss(MutablePixels(), direction, depth)); }
int LBitmap::Mosaic(int size) { return Done(effects::Mosaic(MutablePixels(), size)); }
int LBitmap::Sharpen(int amount) { return Done(effects::Sharpen(MutablePixels(), amount)); }

}  // namespace imaging
