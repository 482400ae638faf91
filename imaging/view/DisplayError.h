#pragma once
// The picture library's error box (LBase's DisplayError): it needs the window
// system's message box, which the picture library itself does not link, so it
// lives with the picture views as a function beside LBase.
#include <string>

#include "platform/core/WinTypes.h"

namespace imaging {

// Shows text in a modal message box owned by owner (0: none) through the
// platform's message box seam; returns 1. User-interface thread.
int DisplayError(platform::HWND owner, const std::string& text);

}  // namespace imaging
