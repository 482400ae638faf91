#pragma once
// The base of the picture library's classes: start-up calls, callback switch
// and the texts of the result codes (ErrorCodes.h). Texts are English, like
// the rest of the library's own words.
#include <string>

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
    // The library's error box, DisplayError, needs the window system and so
    // lives with the picture views (imaging/view/DisplayError.h).

    // Switches the object's callbacks on or off and returns the previous state.
    bool EnableCallBack(bool enable);
    bool IsCallBackEnabled() const { return m_callBacks; }

private:
    bool m_callBacks = false;
};

}  // namespace imaging

using imaging::LBase;
