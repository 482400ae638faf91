#include "LBase.h"

#include "ErrorCodes.h"

namespace imaging {

int LBase::LoadLibraries(unsigned int /*flags*/) { return kSuccess; }

int LBase::SetErrorListDepth(int /*depth*/) { return kSuccess; }

std::string LBase::GetErrorString(int code) {
    switch (code) {
    case kSuccess: return "Success";
    case kErrorFileNotFound: return "File not found";
    case kErrorFileRead: return "The file cannot be read";
    case kErrorFormat: return "Not a picture file of a known format";
    case kErrorCorrupt: return "The picture file is damaged or incomplete";
    case kErrorUnsupported: return "This kind of picture file is not supported";
    case kErrorTooLarge: return "The picture is too large";
    case kErrorNoMemory: return "Not enough memory";
    case kErrorFileWrite: return "The file cannot be written";
    case kErrorNotAllocated: return "There is no picture";
    case kErrorInvalidParameter: return "Invalid parameter";
    case kErrorNotAccessed: return "The picture's rows are not open (Access was not called)";
    case kErrorNoWindow: return "The picture view has no window";
    case kErrorMovieFormat: return "Not a movie file of a known format";
    case kErrorMovieNoPicture: return "The movie has no picture";
    case kErrorMovieDamaged: return "The movie file is damaged, incomplete or empty";
    case kErrorMovieCodec: return "The movie's picture format is not supported";
    case kErrorNoMovie: return "No movie is loaded";
    case kErrorMovieFrame: return "This frame of the movie cannot be decoded";
    default: return "Unknown error (code " + std::to_string(code) + ")";
    }
}

bool LBase::EnableCallBack(bool enable) {
    const bool previous = m_callBacks;
    m_callBacks = enable;
    return previous;
}

}  // namespace imaging
