#pragma once
// The dialog provider of a running program: Qt's message box, file and colour
// dialogs. The file dialogs are Qt's own widgets rather than the desktop's, so
// they behave the same on every desktop and under the offscreen platform.
#include "platform/dialogs/DialogProvider.h"

namespace platform {

class QtDialogs : public DialogProvider {
public:
    // Each operation runs its dialog modally on the GUI thread; a call from
    // another thread waits there for it. Without a QApplication nothing is shown
    // and the failure answer is given (0, cancel, nullopt). The owner's widget
    // (WidgetForHandle) becomes the dialog's parent; an unknown owner gives a
    // dialog without parent.
    int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override;
    FileDialogResult GetFileName(const FileDialogRequest& request) override;
    std::optional<COLORREF> ChooseColor(HWND owner, COLORREF initial) override;
    std::optional<std::string> BrowseForFolder(HWND owner, const std::string& title,
                                               const std::string& initialDir) override;
};

}  // namespace platform
