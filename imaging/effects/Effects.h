#pragma once
// The picture effects, in place on 24-bit or 8-bit grayscale pixels. Each
// returns true on success; false leaves the picture as it was (an empty
// picture, or a result that would be over the size limits). Values outside
// the documented ranges are clamped or wrapped as each function says: they
// never fail and never harm the caller. Thread: any, one call per picture at
// a time; large pictures may be split across the machine's cores inside.
#include <cstdint>

#include "imaging/Pixels.h"

namespace imaging::effects {

bool Invert(Pixels& p);
bool Flip(Pixels& p);     // top to bottom
bool Reverse(Pixels& p);  // left to right
// To 8-bit grayscale (a 24-bit picture becomes 8 bits per pixel).
bool GrayScale8(Pixels& p);
bool IsGrayScale(const Pixels& p);
bool Sharpen(Pixels& p, int amount);           // -1000..1000
bool ChangeIntensity(Pixels& p, int change);   // -1000..1000
bool ChangeContrast(Pixels& p, int change);    // -1000..1000
bool ChangeHue(Pixels& p, int angleDegrees);   // -360..360
bool Mosaic(Pixels& p, int tileSize);
bool AverageFilter(Pixels& p, int size);
// range up to 1000; channel 0 all, 1 red, 2 green, 3 blue. The seed makes a
// run repeatable.
bool AddNoise(Pixels& p, int range, int channel, std::uint32_t seed);
// direction 0..7 clockwise from 12 o'clock; depth up to 1000.
bool Emboss(Pixels& p, int direction, int depth);
// angle in hundredths of a degree (positive: clockwise); resize: the picture
// grows to hold all of the turned picture, else it keeps its size; fill is
// the COLORREF (0x00BBGGRR) of the uncovered corners.
bool Rotate(Pixels& p, int angleHundredths, bool resize, std::uint32_t fill);

}  // namespace imaging::effects
