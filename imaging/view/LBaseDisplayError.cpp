// LBase::DisplayError lives with the picture views: it needs the window
// system's message box, which the picture library itself does not link.
#include "imaging/LBase.h"
#include "platform/dialogs/Dialogs.h"

namespace imaging {

int LBase::DisplayError(platform::HWND owner, const std::string& text) {
    platform::MessageBox(owner, text, "Error", platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return 1;
}

}  // namespace imaging
