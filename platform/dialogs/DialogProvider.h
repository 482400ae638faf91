#pragma once
// The seam behind message boxes and the common dialogs. The programs call the
// free functions of Dialogs.h; those hand the work to the installed provider:
// Qt dialogs normally, a script in tests.
#include <optional>
#include <string>

#include "platform/core/WinTypes.h"
#include "platform/dialogs/DialogTypes.h"

namespace platform {

class DialogProvider {
public:
    virtual ~DialogProvider() = default;

    // Shows a box and returns the IDxxx of the button pressed, 0 when it could
    // not be shown. May be called from any thread.
    virtual int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) = 0;
    // Runs an open or save dialog. The paths are what the user chose or typed,
    // as absolute paths; the caller applies the default extension.
    virtual FileDialogResult GetFileName(const FileDialogRequest& request) = 0;
    // Runs the colour dialog; nullopt when cancelled.
    virtual std::optional<COLORREF> ChooseColor(HWND owner, COLORREF initial) = 0;
    // Runs a folder picker; the chosen folder, nullopt when cancelled.
    virtual std::optional<std::string> BrowseForFolder(HWND owner, const std::string& title,
                                                       const std::string& initialDir) = 0;
};

}  // namespace platform
