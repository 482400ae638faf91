// The LBitmapBase calls that delegate to the effects library. They live apart
// from the rest of the class so that a program using only files and rows
// does not pull the effects in.
#include "LBitmapBase.h"

#include "imaging/effects/Effects.h"

namespace imaging {
namespace {

int Result(bool ok, const Pixels& pixels) {
    if (ok) return kSuccess;
    return pixels.IsEmpty() ? kErrorNotAllocated : kErrorTooLarge;
}

}  // namespace

int LBitmapBase::GrayScale(int bitsPerPixel) {
    if (!IsAllocated()) return kErrorNotAllocated;
    if (bitsPerPixel != 8) return kErrorInvalidParameter;
    const int result = Result(effects::GrayScale8(MutablePixels()), GetPixels());
    OnPictureChanged();
    return result;
}

bool LBitmapBase::IsGrayScale() const { return IsAllocated() && effects::IsGrayScale(GetPixels()); }

int LBitmapBase::Flip() {
    const int result = Result(effects::Flip(MutablePixels()), GetPixels());
    OnPictureChanged();
    return result;
}

int LBitmapBase::Reverse() {
    const int result = Result(effects::Reverse(MutablePixels()), GetPixels());
    OnPictureChanged();
    return result;
}

int LBitmapBase::Rotate(int angle, int flags, std::uint32_t fill) {
    const int result = Result(effects::Rotate(MutablePixels(), angle, (flags & kRotateResize) != 0, fill), GetPixels());
    OnPictureChanged();
    return result;
}

}  // namespace imaging
