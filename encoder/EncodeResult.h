#pragma once
// The results of one conversion. 0 is success; every other value is a
// failure, and no output file is left behind after any of them.
#include <string_view>

namespace encoder {

enum class EncodeResult : int {
    Ok = 0,
    BadArgument = 1,       // no path, or the input would be its own output
    MissingFile = 2,       // nothing at the path
    NotAMovie = 3,         // not a regular file, not an AVI, or no video stream
    UnreadableStream = 4,  // the AVI opened but its video cannot be decoded
    UnsupportedSize = 5,   // a picture size no MPEG video carries
    UnwritableFolder = 6,  // the output cannot be created beside the input
    WriteFailed = 7,       // writing the output failed (disk full, file too large)
    Cancelled = 8,         // Cancel() was called during the conversion
    EncoderFailed = 9,     // the MPEG encoders refused the settings or a frame
};

// A short English description of the result, for logs.
std::string_view Describe(EncodeResult result);

}  // namespace encoder
