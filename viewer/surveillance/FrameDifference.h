#pragma once
// The byte difference between a surveillance frame and the one before it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "imaging/LBitmapBase.h"
#include "imaging/LBuffer.h"

// The sum of |a[i] - b[i]| over the first min(a.size(), b.size()) bytes, each
// byte read as 0 to 255. Vectorised with SSE2 where the compiler targets it.
// Any thread.
std::uint64_t SumOfAbsoluteDifferences(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

// Reads two pictures row by row and compares them; the row buffers are kept
// between frames so that a comparison does not allocate.
class CFrameDifference {
public:
    // The average absolute byte difference of picture and reference: the sum
    // over every row (read with GetRow between Access and Release of both
    // pictures) and every byte of picture's GetBytesPerLine(), divided by
    // bytes per line x height, in integer division. A row that cannot be
    // read adds nothing. nullopt when the pictures differ in width, height or
    // bytes per line, or either is empty: nothing is read then. Both pictures
    // are left with their rows closed. User-interface thread (the pictures').
    std::optional<int> Average(LBitmapBase& picture, LBitmapBase& reference);

private:
    LBuffer m_row;
    LBuffer m_referenceRow;
};
