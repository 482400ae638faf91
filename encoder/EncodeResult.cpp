/*
 * Maps each conversion result to a fixed English phrase through one switch; the views point at
 * string literals, so they stay valid for the whole run.
 */
#include "EncodeResult.h"

namespace encoder {

std::string_view Describe(EncodeResult result) {
    switch (result) {
    case EncodeResult::Ok: return "converted";
    case EncodeResult::BadArgument: return "no usable input path";
    case EncodeResult::MissingFile: return "the input file does not exist";
    case EncodeResult::NotAMovie: return "the input is not an AVI movie with video";
    case EncodeResult::UnreadableStream: return "the video stream cannot be decoded";
    case EncodeResult::UnsupportedSize: return "the picture size is too large for MPEG video";
    case EncodeResult::UnwritableFolder: return "the output file cannot be created beside the input";
    case EncodeResult::WriteFailed: return "writing the output file failed";
    case EncodeResult::Cancelled: return "the conversion was cancelled";
    case EncodeResult::EncoderFailed: return "the MPEG encoder failed";
    }
    // Reached by a value outside the enumeration, such as a cast int. With no default label, a
    // compiler can warn when a new enumerator has no case.
    return "unknown result";
}

}  // namespace encoder
