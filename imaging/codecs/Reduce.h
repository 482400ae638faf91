#pragma once
// Making pictures smaller for thumbnails: the size a picture takes inside a
// box, and an area-averaging reduction to it. Plain functions, any thread.
#include "imaging/Pixels.h"

namespace imaging::codecs {

struct FitSize {
    int width = 0;
    int height = 0;
};

// width x height scaled to fit inside boxWidth x boxHeight, aspect kept,
// each side at least 1; never larger than the picture itself.
FitSize FitInto(int width, int height, int boxWidth, int boxHeight);

// The picture reduced to fit inside the box (FitInto), each output pixel the
// mean of the source pixels it covers; a picture that already fits is
// copied. Same depth as the source; an empty source gives an empty result.
Pixels ReduceToFit(const Pixels& source, int boxWidth, int boxHeight);

}  // namespace imaging::codecs
