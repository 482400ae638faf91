#pragma once
// The base of the picture library's classes: start-up calls, callback switch
// and the texts of the result codes (ErrorCodes.h). Texts are English, like
// the rest of the library's own words.
#include <string>

#include "platform/core/WinTypes.h"

namespace imaging {

class LBase {
public:
    LBase() = default;
    virtual ~LBase() = default;
    LBase(const LBase&) = default;
    LBase& operator=(const LBase&) = default;
    LBase(LBase&&) = default;
    LBase& operator=(LBase&&) = default;

    // Every codec is built in, so there is nothing to load: returns 1 for any flag.
    static int LoadLibraries(unsigned int flags);
    // The library keeps no error list: returns 1 for any depth.
    static int SetErrorListDepth(int depth);
    // The text of a result code; a fixed text naming the number for codes
    // this library never returns. Any thread.
    static std::string GetErrorString(int code);
    // Shows text in a modal message box owned by owner (0: none) through the
    // platform's message box seam; returns 1. User-interface thread. Defined in
    // the picture view library (kivo_imaging_view), as it needs the window
    // system; the picture library itself has no windows.
    static int DisplayError(platform::HWND owner, const std::string& text);

    // Switches the object's callbacks on or off and returns the previous state.
    bool EnableCallBack(bool enable);
    bool IsCallBackEnabled() const { return m_callBacks; }

private:
    bool m_callBacks = false;
};

}  // namespace imaging

using imaging::LBase;
