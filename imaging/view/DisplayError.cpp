#include "imaging/view/DisplayError.h"

#include "platform/dialogs/Dialogs.h"

namespace imaging {

int DisplayError(platform::HWND owner, const std::string& text) {
    platform::MessageBox(owner, text, "Error", platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return 1;
}

}  // namespace imaging
