#pragma once
// Message boxes and the common dialogs, as the programs call them. Each call
// goes to the installed DialogProvider (the Qt dialogs unless a test installed
// another).
#include <memory>
#include <optional>
#include <string>

#include "platform/core/WinTypes.h"
#include "platform/dialogs/DialogProvider.h"
#include "platform/dialogs/DialogTypes.h"

namespace platform {

// Shows a modal message box owned by owner (0: none) with the MB_* buttons and
// icon of type, and returns the IDxxx of the button pressed. Closing the box
// without a button gives DismissAnswer(type). Returns 0 when no box can be shown
// (no QApplication). Any thread: from a worker the box runs on the GUI thread
// and the caller waits for it, so the GUI thread must not be waiting for that
// worker at the same time.
int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);

// Runs a modal open or save dialog (the request says which) and returns what
// was chosen. On OK every path has the default extension applied as
// ApplyDefaultExtension describes; an answer of OK without a path counts as a
// cancel. On cancel ok is false, paths is empty and filterIndex is the
// request's. Same thread rules as MessageBox.
FileDialogResult ShowFileDialog(const FileDialogRequest& request);

// Runs the modal colour dialog starting at initial; the chosen colour, or
// nullopt when cancelled or no dialog can be shown.
std::optional<COLORREF> ChooseColor(HWND owner, COLORREF initial);

// Runs a modal folder picker; the chosen folder, or nullopt when cancelled.
std::optional<std::string> BrowseForFolder(HWND owner, const std::string& title, const std::string& initialDir);

// Installs provider for every later call and returns the one it replaces (the
// Qt dialogs the first time). nullptr installs the Qt dialogs again. Call it on
// the GUI thread while no dialog is running; the caller owns what comes back.
std::unique_ptr<DialogProvider> SetDialogProvider(std::unique_ptr<DialogProvider> provider);

}  // namespace platform
