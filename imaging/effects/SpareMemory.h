#pragma once
// Picture memory that Rotate keeps for its next call. Rotate is the one effect
// that makes a new picture; fresh memory of tens of megabytes costs more in
// page faults on first touch than the turn itself, so the memory of the
// picture it replaced is kept (one block at most) and the next turn of a
// picture of up to that size writes into it instead.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/Pixels.h"

namespace imaging::effects::detail {

// A picture of that size whose pixel bytes are NOT set: the caller writes
// every pixel of every row. Row padding is zero. Uses the kept block when it
// is large enough, else frees it and allocates. Empty when the size is not allowed (as
// Pixels::Make). Throws std::bad_alloc. Thread: any.
Pixels MakeUnsetPicture(int width, int height, int bitsPerPixel);

// Keeps `block` for a later MakeUnsetPicture when it is large enough to be
// worth keeping and larger than the block kept now. Thread: any.
void KeepSpareBlock(std::vector<std::uint8_t>&& block);

// Frees the kept block. Thread: any.
void FreeSpareBlock();

}  // namespace imaging::effects::detail
